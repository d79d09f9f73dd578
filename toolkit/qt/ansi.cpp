#include "ansi.h"

#include <QList>
#include <QString>

#include <iconv.h>

namespace {

class Cp932Encoder {
public:
    Cp932Encoder() : converter_(iconv_open("CP932", "UTF-32LE")) {}
    ~Cp932Encoder() {
        if (usable())
            iconv_close(converter_);
    }
    Cp932Encoder(const Cp932Encoder &) = delete;
    Cp932Encoder &operator=(const Cp932Encoder &) = delete;

    std::size_t Bytes(char32_t character) {
        if (!usable())
            return 2; // glibc without CP932: every Japanese character is double-byte
        char in[4] = {static_cast<char>(character), static_cast<char>(character >> 8),
                      static_cast<char>(character >> 16), static_cast<char>(character >> 24)};
        char out[8];
        char *inPtr = in, *outPtr = out;
        std::size_t inLeft = sizeof in, outLeft = sizeof out;
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return 1;
        return sizeof out - outLeft;
    }

private:
    bool usable() const { return converter_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t converter_;
};

} // namespace

std::size_t AnsiLength(const QString &text) {
    Cp932Encoder encoder;
    std::size_t bytes = 0;
    for (const char32_t character : text.toUcs4()) {
        if (character < 0x80 || (character >= 0xFF61 && character <= 0xFF9F))
            bytes += 1; // ASCII and half-width katakana
        else
            bytes += encoder.Bytes(character);
    }
    return bytes;
}
