// Text lengths as the Japanese Windows code page (CP932) counts them.
#pragma once

#include <cstddef>

class QString;

// Bytes `text` takes in CP932: one for ASCII and half-width katakana, two for
// other Japanese characters, one for a character CP932 lacks (it becomes "?").
std::size_t AnsiLength(const QString &text);
