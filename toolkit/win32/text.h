// Texts are UTF-8 at the toolkit's interface and UTF-16 for Windows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Invalid UTF-8 becomes U+FFFD; embedded NULs are kept.
std::wstring Widen(std::string_view utf8);
// Unpaired surrogates become U+FFFD; embedded NULs are kept.
std::string Narrow(std::wstring_view utf16);

// Bytes `text` takes in the Japanese Windows code page 932, by the rule of
// Cp932Length in codepage.h, with the system's converter.
std::size_t Cp932Length(std::wstring_view text);
