# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=symbol -P EmbedText.cmake
# Writes a C++ source defining `extern const std::string_view NAME` as the
# bytes of INPUT, so a program carries a data file without reading it at run time.
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
string(REGEX REPLACE "(('\\\\x..',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}; do not edit.
#include <string_view>

namespace {
const char bytes[] = {
    ${bytes}
};
} // namespace

extern const std::string_view ${NAME};
const std::string_view ${NAME}(bytes, sizeof bytes);
")
