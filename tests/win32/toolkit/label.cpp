// The labels: sized to their text, and their text color readable, measured
// from the pixels they draw.
#include "testform.h"

#include "contrast.h"

#include <algorithm>
#include <map>

TEST_SUITE_BEGIN("label");

namespace {

// The size `label`'s text takes in the label's font, as GDI measures it.
SIZE TextExtent(HWND label) {
    wchar_t text[64] = {};
    const int length = GetWindowTextW(label, text, 64);
    const HDC dc = GetDC(label);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, length, &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    return extent;
}

} // namespace

TEST_CASE("a label takes the size of its text, or keeps the layout's when told to") {
    TTestForm form;
    struct Row {
        std::string name;
        TLabel *label;
        bool sized;
        LONG x, y, width, height; // the layout's
    };
    const Row rows[] = {
        {"sized to its text", form.Label1, true, 16, 184, 113, 12},
        {"kept at the layout's size", form.Label2, false, 16, 200, 40, 12},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK(row.label->autoSize() == row.sized);
        const SIZE text = TextExtent(row.label->Handle());
        // Else a label that kept the layout's size could not be told from one sized to its text.
        REQUIRE((text.cx != row.width || text.cy != row.height));
        const RECT at = ClientRectOf(row.label->Handle());
        CHECK(at.left == row.x);
        CHECK(at.top == row.y);
        CHECK(at.right - at.left == (row.sized ? text.cx : row.width));
        CHECK(at.bottom - at.top == (row.sized ? text.cy : row.height));
    }
}

namespace {

// How a label's text reads where it is drawn, as a user sees it: the
// background is the commonest pixel of the window around the label, the text
// the pixel inside it that contrasts with that most.
struct TDrawnText {
    COLORREF text = CLR_INVALID, background = CLR_INVALID;
    double contrast = 0;
};

TDrawnText DrawnText(HWND label) {
    constexpr int kAround = 8;
    const HWND parent = GetParent(label);
    const RECT inner = ClientRectOf(label);
    RECT outer = inner;
    InflateRect(&outer, kAround, kAround);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB};
    void *bits = nullptr;
    // The children's pixels too, which the form's own DC clips away.
    const HDC window = GetDCEx(parent, nullptr, DCX_CACHE);
    const HDC memory = CreateCompatibleDC(window);
    const HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, window, outer.left, outer.top, SRCCOPY);
    std::map<COLORREF, int> around, within;
    const auto *pixels = static_cast<const DWORD *>(bits);
    for (int y = 0; copied && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const DWORD pixel = pixels[y * width + x]; // 0x00RRGGBB, a COLORREF's reverse
            const POINT at{outer.left + x, outer.top + y};
            ++(PtInRect(&inner, at)
                   ? within
                   : around)[RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel))];
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(parent, window);
    TDrawnText drawn;
    if (around.empty())
        return drawn;
    drawn.background = std::max_element(around.begin(), around.end(), [](auto &a, auto &b) {
                           return a.second < b.second;
                       })->first;
    for (const auto &[color, count] : within) {
        const double ratio = ContrastRatio(static_cast<TColor>(color), drawn.background);
        if (ratio > drawn.contrast) {
            drawn.contrast = ratio;
            drawn.text = color;
        }
    }
    return drawn;
}

// System colors set for a test and put back however it ends.
class TSystemColors {
public:
    TSystemColors() {
        for (int index = 0; index <= COLOR_MENUBAR; ++index) {
            indices_.push_back(index);
            saved_.push_back(GetSysColor(index));
        }
    }
    ~TSystemColors() { Restore(); }
    void Set(std::initializer_list<std::pair<int, COLORREF>> colors) {
        std::vector<int> indices;
        std::vector<COLORREF> values;
        for (const auto &[index, value] : colors) {
            indices.push_back(index);
            values.push_back(value);
        }
        REQUIRE(SetSysColors(static_cast<int>(indices.size()), indices.data(), values.data()));
    }
    void Restore() {
        SetSysColors(static_cast<int>(indices_.size()), indices_.data(), saved_.data());
    }

private:
    std::vector<int> indices_;
    std::vector<COLORREF> saved_;
};

} // namespace

TEST_CASE("the hint reads again when the system colors change while the window is open") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());
    Pump();
    const HWND hint = form.Label1->Handle();
    const COLORREF navy = RGB(0, 0, 128);
    TSystemColors colors;

    const TDrawnText before = DrawnText(hint);
    CHECK(before.background == GetSysColor(COLOR_BTNFACE));
    CHECK(before.text == navy);
    CHECK(before.contrast >= kReadableContrast);

    // Windows' High Contrast Black, as it sets the colors the window uses.
    colors.Set({{COLOR_BTNFACE, RGB(0, 0, 0)},
                {COLOR_WINDOW, RGB(0, 0, 0)},
                {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
                {COLOR_BTNTEXT, RGB(255, 255, 255)},
                {COLOR_HOTLIGHT, RGB(255, 255, 0)},
                {COLOR_GRAYTEXT, RGB(0, 255, 0)},
                {COLOR_HIGHLIGHT, RGB(0, 0, 255)},
                {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}});
    Pump();
    const TDrawnText dark = DrawnText(hint);
    CHECK(dark.background == RGB(0, 0, 0));
    CHECK(dark.contrast >= kReadableContrast);
    // The first fallback that reads on black: the system's link color.
    CHECK(dark.text == RGB(255, 255, 0));

    colors.Restore();
    Pump();
    const TDrawnText after = DrawnText(hint);
    CHECK(after.background == before.background);
    CHECK(after.text == navy);
}

TEST_CASE("a label's new font color is painted at once") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());
    Pump();
    const COLORREF maroon = RGB(128, 0, 0);
    REQUIRE(DrawnText(form.Label1->Handle()).text != maroon);
    form.Label1->SetFontColor(0x00000080);
    CHECK(form.Label1->fontColor() == 0x00000080);
    Pump();
    const TDrawnText drawn = DrawnText(form.Label1->Handle());
    CHECK(drawn.text == maroon);
    CHECK(drawn.contrast >= kReadableContrast);
}
TEST_SUITE_END();
