// libFuzzer target: CodeToColor against the reference model on arbitrary bytes,
// and the ColorToCode / CodeToColor round trip. Any difference aborts.
#include "colorcode.h"
#include "reference_model.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
void Check(bool holds) {
    if (!holds)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view entry(reinterpret_cast<const char *>(data), size);
    const std::optional<TColor> expected = ReferenceCodeToColor(entry);
    try {
        const TColor color = CodeToColor(entry);
        Check(expected && *expected == color);
        Check(CodeToColor(ColorToCode(color)) == (color & 0x00FFFFFF));
    } catch (const EConvertError &error) {
        Check(!expected);
        Check(error.Message() == ReferenceMessage(entry));
    }

    if (size >= sizeof(TColor)) {
        TColor color;
        std::memcpy(&color, data, sizeof color);
        const std::string code = ColorToCode(color);
        Check(code.size() == 6 && code.find_first_not_of("0123456789ABCDEF") == std::string::npos);
        Check(CodeToColor(code) == (color & 0x00FFFFFF));
    }
    return 0;
}
