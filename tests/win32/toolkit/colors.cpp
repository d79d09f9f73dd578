// Native color values as GDI paints them.
#include "testform.h"

#include "colors.h"

TEST_SUITE_BEGIN("colors");

TEST_CASE("native color values as GDI paints them") {
    CHECK(ToColorRef(clBtnFace) == GetSysColor(COLOR_BTNFACE));
    CHECK(ToColorRef(clWindowText) == GetSysColor(COLOR_WINDOWTEXT));
    CHECK(ToColorRef(0x000000FF) == RGB(255, 0, 0));
    // The 0x80 is in the blue byte.
    CHECK(ToColorRef(0x00800000) == RGB(0, 0, 128));
    // The top byte 0x12 is dropped and the lower three pass unchanged.
    CHECK(ToColorRef(0x12345678) == 0x00345678u);
}
TEST_SUITE_END();
