// Text lengths as the Japanese Windows code page counts them, by glibc's CP932.
#pragma once

#include <cstddef>

class QString;

// Bytes `text` takes in CP932, by the rule of Cp932Length in codepage.h.
std::size_t Cp932Length(const QString &text);
