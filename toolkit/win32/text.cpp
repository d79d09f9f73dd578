#include "text.h"

#include "codepage.h"

#include <windows.h>

#include <limits>

std::wstring Widen(std::string_view utf8) {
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
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

namespace {

std::size_t Cp932Bytes(char32_t character) {
    wchar_t units[2];
    int count = 1;
    if (character >= 0x10000) {
        units[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<wchar_t>(character);
    }
    const int bytes = WideCharToMultiByte(932, 0, units, count, nullptr, 0, nullptr, nullptr);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

} // namespace

std::size_t Cp932Length(std::wstring_view text) {
    // A system without the code page converts nothing with it, not even "A".
    static const bool hasCp932 = Cp932Bytes(U'A') == 1;
    const TCp932Converter convert = hasCp932 ? Cp932Bytes : nullptr;
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t character = text[at];
        const bool pair = character >= 0xD800 && character <= 0xDBFF && at + 1 < text.size() &&
                          text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
        if (pair)
            character = 0x10000 + ((character - 0xD800) << 10) + (char32_t{text[++at]} - 0xDC00);
        bytes += Cp932CharacterLength(character, convert);
    }
    return bytes;
}
