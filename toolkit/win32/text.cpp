/*
 * Converts text between UTF-8 and UTF-16 and measures it in code page 932, through the Windows
 * converters. Both conversions call the converter twice, first to count, then to fill a string of
 * that size. Measuring only counts, handing a per-character counter to the char16_t overload.
 */
#include "text.h"

#include "codepage.h"

#include <windows.h>

#include <limits>

std::wstring Widen(std::string_view utf8) {
    // The converter treats a length of zero as an error, so empty text returns early.
    if (utf8.empty())
        return {};
    const int size =
        static_cast<int>(std::min<std::size_t>(utf8.size(), std::numeric_limits<int>::max()));
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int size =
        static_cast<int>(std::min<std::size_t>(utf16.size(), std::numeric_limits<int>::max()));
    // With an explicit length, no terminator is sought or counted: U+00E9 gives 2.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

namespace {

std::size_t Cp932Bytes(char32_t character) {
    wchar_t units[2] = {static_cast<wchar_t>(character), 0};
    int count = 1;
    // Above U+FFFF a character needs two units: U+20000 becomes D840 DC00.
    if (character >= 0x10000) {
        const TSurrogatePair pair = ToSurrogates(character);
        units[0] = static_cast<wchar_t>(pair.high);
        units[1] = static_cast<wchar_t>(pair.low);
        count = 2;
    }
    const int bytes = WideCharToMultiByte(932, 0, units, count, nullptr, 0, nullptr, nullptr);
    // A failed call counts as 0, which tells the probe with "A" below that the code page is
    // missing.
    return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

} // namespace

std::size_t Cp932Length(std::wstring_view text) {
    // A system without the code page converts nothing with it, not even "A".
    static const bool hasCp932 = Cp932Bytes(U'A') == 1;
    // wchar_t is UTF-16 on Windows.
    return Cp932Length(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.data()), text.size()),
        hasCp932 ? Cp932Bytes : nullptr);
}
