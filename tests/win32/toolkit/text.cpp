// Texts at the toolkit's edge: UTF-8 and UTF-16, and lengths in code page 932.
#include "testform.h"

TEST_SUITE_BEGIN("text");

TEST_CASE("UTF-8 and UTF-16 at the toolkit's edge") {
    const std::string text = std::string("色コード\0#", 14) + "\xF0\x9F\x98\x80";
    CHECK(Narrow(Widen(text)) == text);
    CHECK(Widen("\xFF") == L"\uFFFD");
}

TEST_CASE("lengths in bytes of code page 932") {
    struct Row {
        const char *text;
        std::size_t bytes;
    };
    const Row rows[] = {
        {"", 0},       {"ABCDE", 5},    {"0000F", 5}, {"ｱｲｳ", 3}, // half-width katakana
        {"アイ12", 6}, {"色コード", 8}, {"€", 1},                 // not in the code page: "?"
    };
    for (const Row &row : rows) {
        CAPTURE(row.text);
        CHECK(Cp932Length(Widen(row.text)) == row.bytes);
    }
}
TEST_SUITE_END();
