// The swatch: any value kept, a system color painted as the system does.
#include "testform.h"

#include "colors.h"

TEST_SUITE_BEGIN("shape");

TEST_CASE("the swatch keeps any value and paints a system color as the system does") {
    TTestForm form;
    CHECK(form.Shape1->color() == clWhite);
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());
    struct Row {
        std::string name;
        TColor color;
    };
    // The last row's top byte 0x12 is kept by color(), though it has no part in what is painted.
    const Row rows[] = {
        {"pure red", 0x000000FF}, {"button face", clBtnFace}, {"top byte", 0x12800000}};
    for (const Row &row : rows) {
        CAPTURE(row.name);
        form.Shape1->SetColor(row.color);
        CHECK(form.Shape1->color() == row.color);
        const HDC dc = GetDC(form.Shape1->Handle());
        // No messages are pumped after SetColor, so the new color has to be on the screen when it
        // returns.
        CHECK(GetPixel(dc, 30, 30) == ToColorRef(row.color));
        // The swatch is 65 by 65, so 0 and 64 are opposite corners of its black edge; the fill at
        // 1, 1 shows that edge is one pixel wide.
        CHECK(GetPixel(dc, 0, 0) == RGB(0, 0, 0));
        CHECK(GetPixel(dc, 64, 64) == RGB(0, 0, 0));
        CHECK(GetPixel(dc, 1, 1) == ToColorRef(row.color));
        ReleaseDC(form.Shape1->Handle(), dc);
    }
}
TEST_SUITE_END();
