// The Win32 toolkit in process, under Wine, unit by unit: texts at its edge,
// colors, then a form built from a layout with real windows, driven by the
// messages Windows sends it: the form, the field, the input method, the
// buttons, the swatch, the labels, accessibility, the color dialog; and how
// system DLLs are loaded. The rules it shares with the Qt toolkit are tested
// in tst_contract.cpp.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "application.h"
#include "colordialog.h"
#include "colors.h"
#include "contrast.h"
#include "controls.h"
#include "errorbox.h"
#include "form.h"
#include "layout.h"
#include "library.h"
#include "text.h"

#include <windows.h>

#include <imm.h>
#include <oleacc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

TEST_SUITE_BEGIN("text");

namespace {

// Later suites compare captions, font names, clipboard text, accessible values and module paths
// through this, so both sides of each comparison are UTF-8.
std::string Utf8(const std::wstring &text) {
    return Narrow(text);
}

} // namespace

TEST_CASE("UTF-8 and UTF-16 at the toolkit's edge") {
    // The length is given because the text holds a NUL that would otherwise end it: four
    // characters of three bytes, the NUL and "#" make 14. The four bytes added are U+1F600, which
    // takes a surrogate pair in UTF-16, so the round trip covers that too.
    const std::string text = std::string("色コード\0#", 14) + "\xF0\x9F\x98\x80";
    CHECK(Narrow(Widen(text)) == text);
    // The byte 0xFF occurs nowhere in valid UTF-8. Widen has to put the replacement character in
    // its place, not fail or drop it.
    CHECK(Widen("\xFF") == L"\uFFFD");
}

TEST_CASE("lengths in bytes of code page 932") {
    struct Row {
        const char *text;
        std::size_t bytes;
    };
    // Full-width characters count two bytes and the others one: "アイ12" is 2 + 2 + 1 + 1 = 6, and
    // the four characters of "色コード" make 8.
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

TEST_SUITE_BEGIN("colors");

TEST_CASE("native color values as GDI paints them") {
    CHECK(ToColorRef(clBtnFace) == GetSysColor(COLOR_BTNFACE));
    CHECK(ToColorRef(clWindowText) == GetSysColor(COLOR_WINDOWTEXT));
    // Plain values hold red in the low byte and blue in the third: 0x000000FF is pure red, and
    // 0x00800000 is blue at 128.
    CHECK(ToColorRef(0x000000FF) == RGB(255, 0, 0));
    CHECK(ToColorRef(0x00800000) == RGB(0, 0, 128));
    // The top byte of a value that is no system color is dropped before GDI sees it, so 0x12345678
    // paints as 0x00345678.
    CHECK(ToColorRef(0x12345678) == 0x00345678u);
}
TEST_SUITE_END();

// The form every unit below is tried on.
namespace {

constexpr TLayoutFont kArrowFont{"ＭＳ Ｐゴシック", 12, true};

// Tests below depend on these values. The names must match those bound in TTestForm; 16777215 is
// 0xFFFFFF, white; 8388608 is 0x800000, blue at 128, the navy the label tests look for. Label2's
// text is far wider than its 40 pixels, which shows whether the label kept its size.
constexpr TLayoutControl kControls[] = {
    {.kind = TControlClass::Shape,
     .name = "Shape1",
     .geometry = TLayoutRect{72, 24, 65, 65},
     .color = 16777215},
    {.kind = TControlClass::Label,
     .name = "Label1",
     .geometry = TLayoutRect{16, 184, 113, 12},
     .text = "頭に # を付けて下さい",
     .fontColor = 8388608},
    {.kind = TControlClass::Label,
     .name = "Label2",
     .geometry = TLayoutRect{16, 200, 40, 12},
     .text = "幅を変えない長いラベル",
     .autoSize = false},
    {.kind = TControlClass::Edit,
     .name = "Edit1",
     .geometry = TLayoutRect{72, 136, 65, 20},
     .onKeyPress = "Edit1KeyPress"},
    {.kind = TControlClass::Button,
     .name = "btnA",
     .geometry = TLayoutRect{200, 168, 75, 25},
     .text = "&Q 閉じる",
     .onClick = "btnAClick"},
    {.kind = TControlClass::Button,
     .name = "btnB",
     .geometry = TLayoutRect{112, 96, 17, 25},
     .font = kArrowFont,
     .text = "↑",
     .onClick = "btnBClick"},
    {.kind = TControlClass::ColorDialog, .name = "ColorDialog1"},
};

// Tab order differs from creation order, so that it cannot come from the latter.
constexpr std::string_view kTabOrder[] = {"Edit1", "btnB", "btnA"};

// The position asks for centring, so the form test expects the left and top of the geometry to be
// ignored and just its width and height to count.
constexpr TLayout kLayout{
    .name = "TfrmTest",
    .geometry = TLayoutRect{192, 110, 317, 241},
    .windowTitle = "Tavrello",
    .font = TLayoutFont{"ＭＳ Ｐゴシック", 9, false},
    .color = -16777201,
    .position = "poScreenCenter",
    .controls = kControls,
    .tabOrder = kTabOrder,
};

// Binds each control of kLayout to a field and each handler name to a method, then records what
// the handlers receive. Tests read the record, and steer the key handler through `rewrite`.
class TTestForm : public TForm {
public:
    explicit TTestForm(const TLayout &layout = kLayout) : TForm(layout) {
        BindControls({{"Shape1", &Shape1},
                      {"Label1", &Label1},
                      {"Label2", &Label2},
                      {"Edit1", &Edit1},
                      {"btnA", &btnA},
                      {"btnB", &btnB},
                      {"ColorDialog1", &ColorDialog1}});
        BindEvents<TTestForm>({{"Edit1KeyPress", &TTestForm::Edit1KeyPress},
                               {"btnAClick", &TTestForm::btnAClick},
                               {"btnBClick", &TTestForm::btnBClick}});
    }

    TShape *Shape1 = nullptr;
    TLabel *Label1 = nullptr, *Label2 = nullptr; // sized to its text, and not
    TEdit *Edit1 = nullptr;
    TButton *btnA = nullptr, *btnB = nullptr;
    TColorDialog *ColorDialog1 = nullptr;

    struct TSeen {
        std::string text; // the field's text as the key arrives
        TKey key;
    };
    // Filled before `rewrite` runs, so it holds each key as it arrived, even one that the test
    // then changes or drops.
    std::vector<TSeen> seen;
    // Run on each key of Edit1, with the key by reference: what a test assigns here is what the
    // field gets back. The default leaves the key alone.
    std::function<void(TKey &)> rewrite = [](TKey &) {};
    std::vector<std::string> clicks;

private:
    // The order matters: the text and key are recorded first, and only then may `rewrite` change
    // the key or move the focus.
    void Edit1KeyPress(TObject *Sender, TKey &Key) {
        CHECK(Sender == Edit1);
        seen.push_back({Edit1->Text(), Key});
        rewrite(Key);
    }
    void btnAClick(TObject *) { clicks.push_back("btnA"); }
    void btnBClick(TObject *) { clicks.push_back("btnB"); }
};

// Sends each UTF-16 unit straight to the field's window procedure, as a WM_CHAR with a repeat
// count of 1. SendMessageW returns after the message is handled, so no Pump is needed before
// checking. A character outside the BMP is passed as its two surrogates.
void Type(TEdit *edit, std::initializer_list<wchar_t> units) {
    for (wchar_t unit : units)
        SendMessageW(edit->Handle(), WM_CHAR, unit, 1);
}

// Handles what is queued, including messages posted meanwhile, and returns once the queue is empty
// instead of waiting. It does not call IsDialogMessageW, so Enter and access keys need the button
// test's own `key` helper.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Gives a child's rectangle in its parent's client coordinates, the ones the layout uses. A RECT
// is two points in a row, so one call with a count of 2 maps both corners.
RECT ClientRectOf(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

} // namespace

TEST_SUITE_BEGIN("form");

TEST_CASE("a form from its layout: outer size, centred, controls in place") {
    TTestForm form;
    RECT outer;
    GetWindowRect(form.Handle(), &outer);
    CHECK(outer.right - outer.left == 317);
    CHECK(outer.bottom - outer.top == 241);
    // Integer division rounds down: on a screen 1024 pixels wide the left edge is (1024 - 317) / 2
    // = 353.
    CHECK(outer.left == (GetSystemMetrics(SM_CXSCREEN) - 317) / 2);
    CHECK(outer.top == (GetSystemMetrics(SM_CYSCREEN) - 241) / 2);

    wchar_t caption[32] = {};
    GetWindowTextW(form.Handle(), caption, 32);
    CHECK(Utf8(caption) == "Tavrello");

    const RECT edit = ClientRectOf(form.Edit1->Handle());
    CHECK(edit.left == 72);
    CHECK(edit.top == 136);
    CHECK(edit.right - edit.left == 65);
    CHECK(edit.bottom - edit.top == 20);

    // 9 points at 96 dpi are 12 pixels; the arrow's 12 points bold are 16.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.Edit1->Handle(), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    // A negative lfHeight asks for the height of the characters without internal leading, which is
    // how point sizes are meant. A positive one would be the height of the whole cell.
    CHECK(font.lfHeight == -12);
    CHECK(font.lfCharSet == SHIFTJIS_CHARSET);
    CHECK(Utf8(font.lfFaceName) == "ＭＳ Ｐゴシック");
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.btnB->Handle(), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    CHECK(font.lfHeight == -16);
    CHECK(font.lfWeight == FW_BOLD);
}

TEST_CASE("a tab stop that names no window fails before any window is made") {
    // The two ways to be wrong: "Edit9" is in no layout, while "ColorDialog1" is a control of this
    // one but has no window to take the focus.
    for (const std::string_view name : {"Edit9", "ColorDialog1"}) {
        CAPTURE(name);
        const std::string_view tabOrder[] = {"Edit1", name};
        TLayout layout = kLayout;
        // A title no other test uses, so that FindWindowW below cannot be answered by another
        // form.
        layout.windowTitle = "half-built";
        layout.tabOrder = tabOrder;
        // The message must name the bad tab stop, so whoever edits a layout can find it.
        CHECK_THROWS_WITH_AS(TForm{layout}, doctest::Contains(std::string(name).c_str()),
                             std::logic_error);
        CHECK(FindWindowW(nullptr, L"half-built") == nullptr);
    }
}

TEST_CASE("tab order is the layout's and the first tab stop has the focus") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    // The focus belongs to the active window, so the form is shown and activated, and its messages
    // are handled, before GetFocus is asked.
    SetForegroundWindow(form.Handle());
    SetActiveWindow(form.Handle());
    Pump();
    CHECK(GetFocus() == form.Edit1->Handle());
    const HWND second = GetNextDlgTabItem(form.Handle(), form.Edit1->Handle(), FALSE);
    CHECK(second == form.btnB->Handle());
    CHECK(GetNextDlgTabItem(form.Handle(), second, FALSE) == form.btnA->Handle());
    // The search wraps round: after the last tab stop comes the first.
    CHECK(GetNextDlgTabItem(form.Handle(), form.btnA->Handle(), FALSE) == form.Edit1->Handle());
}
TEST_SUITE_END();

TEST_SUITE_BEGIN("edit");

TEST_CASE("each character reaches OnKeyPress before the field applies it") {
    TTestForm form;
    SUBCASE("typed keys and Backspace, in order") {
        // Each record shows the field before its own key: "" for A, "A" for B, "AB" for Backspace.
        // What Backspace did is seen only in the final text.
        Type(form.Edit1, {L'A', L'B', L'\b'});
        REQUIRE(form.seen.size() == 3);
        CHECK(form.seen[0].text == "");
        CHECK(form.seen[0].key == U'A');
        CHECK(form.seen[1].text == "A");
        CHECK(form.seen[2].text == "AB");
        CHECK(form.seen[2].key == U'\b');
        CHECK(form.Edit1->Text() == "A");
    }
    SUBCASE("Key set to 0 drops the character; a changed Key is applied") {
        // Of the keys x, a and 1, the first is dropped, the second becomes 色 and the third passes
        // as it is. All three are still reported, hence three records for two characters.
        form.rewrite = [](TKey &key) {
            if (key == U'x')
                key = 0;
            else if (key == U'a')
                key = U'色';
        };
        Type(form.Edit1, {L'x', L'a', L'1'});
        CHECK(form.Edit1->Text() == "色1");
        CHECK(form.seen.size() == 3);
    }
    SUBCASE("a character outside the BMP is one notice") {
        // The two halves of U+1F600: 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600. The first half
        // alone must raise no notice, and the pair must go in whole.
        Type(form.Edit1, {0xD83D, 0xDE00});
        REQUIRE(form.seen.size() == 1);
        CHECK(form.seen[0].key == U'\U0001F600');
        CHECK(form.Edit1->Text() == "\xF0\x9F\x98\x80");
    }
    SUBCASE("no length limit") {
        // A standard edit control limits typing to about 32,000 characters unless told otherwise,
        // but not text set by the program. The typed F is therefore what proves the limit is
        // lifted.
        form.Edit1->SetText(std::string(40000, '0'));
        Type(form.Edit1, {L'F'});
        CHECK(form.Edit1->Text().size() == 40001);
        CHECK(form.Edit1->GetTextLen() == 40001);
    }
    SUBCASE("after the handler moved the focus, the key still acts on the selection") {
        // What the main window's handler does at five characters.
        form.rewrite = [&](TKey &) {
            if (form.Edit1->GetTextLen() == 5)
                form.btnB->SetFocus();
        };
        ShowWindow(form.Handle(), SW_SHOW);
        SetForegroundWindow(form.Handle());
        Pump();
        form.Edit1->SetText("12345");
        SetFocus(form.Edit1->Handle());
        // Selects the whole text. The handler sees five characters and moves the focus to btnB,
        // yet the 9 must still replace the selection, leaving "9" alone.
        SendMessageW(form.Edit1->Handle(), EM_SETSEL, 0, -1);
        Type(form.Edit1, {L'9'});
        CHECK(GetFocus() == form.btnB->Handle());
        CHECK(form.Edit1->Text() == "9");

        form.Edit1->SetText("ABCDE");
        SetFocus(form.Edit1->Handle());
        SendMessageW(form.Edit1->Handle(), EM_SETSEL, 0, -1);
        // Empties the clipboard first, so that text left from before cannot pass for the copy made
        // below.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        // An edit control takes the character 0x03 as the copy command. The handler sees it like a
        // typed key, and as the text is five long, the focus moves before the copy is made.
        Type(form.Edit1, {0x03}); // Ctrl+C
        CHECK(GetFocus() == form.btnB->Handle());
        std::wstring copied;
        REQUIRE(OpenClipboard(nullptr));
        // The handle stays the clipboard's, so it is unlocked but not freed. Without any text
        // there, `copied` stays empty and the check below fails.
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            copied = static_cast<const wchar_t *>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        CHECK(Utf8(copied) == "ABCDE");
        CHECK(form.Edit1->Text() == "ABCDE");
    }
    SUBCASE("the length counts code page 932 bytes") {
        // The half-width ｱ takes one byte and the full-width イ two, so the length is 3 for two
        // characters.
        form.Edit1->SetText("ｱイ");
        CHECK(form.Edit1->GetTextLen() == 3);
        CHECK(form.Edit1->Text() == "ｱイ");
    }
}
TEST_SUITE_END();

TEST_SUITE_BEGIN("inputmethod");

TEST_CASE("an input method's result: one notice per character, the focus moves after") {
    TTestForm form;
    // What the main window's handler does at five characters.
    std::vector<HWND> focusSeen;
    // The focus is noted before it is moved, so each entry tells where it was when that character
    // arrived.
    form.rewrite = [&](TKey &) {
        focusSeen.push_back(GetFocus());
        if (form.Edit1->GetTextLen() == 5)
            form.btnB->SetFocus();
    };
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    Pump();
    const HWND edit = form.Edit1->Handle();
    SetFocus(edit);
    const HIMC context = ImmGetContext(edit);
    REQUIRE(context);
    // The input method must be open to take a composition. The context belongs to the field and is
    // given back at the end of the test.
    ImmSetOpenStatus(context, TRUE);
    // Composes `text` in the field through the system's input method.
    const auto compose = [&](std::wstring text) {
        // The length is in bytes, not characters. This only opens a composition: its text is not
        // yet a result, so the tests expect no key notice until it is completed.
        REQUIRE(ImmSetCompositionStringW(context, SCS_SETSTR, text.data(),
                                         static_cast<DWORD>(text.size() * sizeof(wchar_t)), nullptr,
                                         0));
        Pump();
    };
    const auto commit = [&] {
        // Turns the open composition into its result. The messages that carry it to the field are
        // handled by the Pump that follows.
        ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        Pump();
    };

    // The field's text, with the caret after it as a user leaves it.
    const auto typed = [&](const char *text) {
        form.Edit1->SetText(text);
        // Both ends lie far past the text, and the control cuts them back to its end: an empty
        // selection, that is, the caret after the last character.
        SendMessageW(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    };

    SUBCASE("a result of three after one character") {
        // The handler sees lengths of 1, 3 and 5 bytes for the three characters. It asks for the
        // focus to move at the third, and う must still go into the field.
        typed("A");
        compose(L"あいう");
        CHECK(form.seen.empty());
        CHECK(GetFocus() == edit);
        commit();
        REQUIRE(form.seen.size() == 3);
        CHECK(form.seen[0].text == "A");
        CHECK(form.seen[1].text == "Aあ");
        CHECK(form.seen[2].text == "Aあい");
        CHECK(form.seen[2].key == U'う');
        // Every character went in while the focus was still on the field.
        CHECK(focusSeen == std::vector<HWND>(3, edit));
        CHECK(form.Edit1->Text() == "Aあいう");
        CHECK(GetFocus() == form.btnB->Handle());
    }
    SUBCASE("a composition open at five moves nothing until it is committed") {
        // The length is five already, but the handler runs only on a character. The focus may
        // therefore stay until the commit brings one, and must move then.
        typed("ABCDE");
        compose(L"あ");
        CHECK(form.seen.empty());
        CHECK(GetFocus() == edit);
        commit();
        CHECK(form.Edit1->Text() == "ABCDEあ");
        CHECK(GetFocus() == form.btnB->Handle());
    }
    SUBCASE("the next composition, begun before the focus moved, goes into the field") {
        typed("ABCDE");
        compose(L"愛");
        // The key that commits "愛" begins "う", before the focus moves.
        ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        std::wstring next = L"う";
        // Set with no Pump since the commit, so both compositions are under way when messages are
        // next handled. The test never completes う itself, yet it has to end up in the field
        // before the focus settles on the button.
        ImmSetCompositionStringW(context, SCS_SETSTR, next.data(), sizeof(wchar_t), nullptr, 0);
        Pump();
        CHECK(form.Edit1->Text() == "ABCDE愛う");
        CHECK(GetFocus() == form.btnB->Handle());
    }
    SUBCASE("a composition that reaches a button after the focus left goes into the field") {
        typed("ABCDE");
        // The focus moves here without any key. The composition that follows must leave it on the
        // button and still add its text at the field's end.
        SetFocus(form.btnB->Handle());
        Pump();
        std::wstring late = L"う";
        ImmSetCompositionStringW(context, SCS_SETSTR, late.data(), sizeof(wchar_t), nullptr, 0);
        Pump();
        CHECK(form.Edit1->Text() == "ABCDEう");
        CHECK(GetFocus() == form.btnB->Handle());
    }
    // Pairs with ImmGetContext above, after the last use of the context by the helpers.
    ImmReleaseContext(edit, context);
}
TEST_SUITE_END();

TEST_SUITE_BEGIN("button");

TEST_CASE("buttons: click, Enter on the focused one, the access key") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    Pump();
    // BM_CLICK plays the press and release within the call, so the handler has run when it
    // returns.
    SendMessageW(form.btnA->Handle(), BM_CLICK, 0, 0);
    CHECK(form.clicks == std::vector<std::string>{"btnA"});

    // Through the loop's dialog keys, as Run() sends them.
    const auto key = [&](UINT message, WPARAM code) {
        // Addressed to the window that has the focus at that moment, as a real key would be.
        // IsDialogMessageW must report it handled: it is what turns Enter into a click and finds
        // the access key.
        MSG press{GetFocus(), message, code, 1, 0, {}};
        CHECK(IsDialogMessageW(form.Handle(), &press));
        Pump();
    };
    form.clicks.clear();
    form.btnB->SetFocus();
    CHECK(GetFocus() == form.btnB->Handle());
    // Enter clicks the button that answers it is the default one, so btnB must say so as soon as
    // it has the focus.
    CHECK((SendMessageW(form.btnB->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON));
    key(WM_KEYDOWN, VK_RETURN);
    CHECK(form.clicks == std::vector<std::string>{"btnB"});

    // Focus elsewhere, the button is no longer the default one.
    SetFocus(form.Edit1->Handle());
    CHECK((SendMessageW(form.btnB->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON));
    form.clicks.clear();
    // The access key comes from "&Q" in btnA's text and is matched without regard to case. The
    // click must reach btnA though the focus is on the field.
    key(WM_SYSCHAR, L'q');
    CHECK(form.clicks == std::vector<std::string>{"btnA"});
}
TEST_SUITE_END();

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
    // The last row has a top byte that color() must give back unchanged, while the paint drops it:
    // 0x12800000 shows as blue at 128.
    const Row rows[] = {
        {"pure red", 0x000000FF}, {"button face", clBtnFace}, {"top byte", 0x12800000}};
    for (const Row &row : rows) {
        CAPTURE(row.name);
        form.Shape1->SetColor(row.color);
        CHECK(form.Shape1->color() == row.color);
        // No message is pumped between SetColor and these reads, so the swatch has to be repainted
        // by the time SetColor returns.
        const HDC dc = GetDC(form.Shape1->Handle());
        CHECK(GetPixel(dc, 30, 30) == ToColorRef(row.color));
        // The swatch is 65 pixels each way, so its corners are at 0 and 64. Black there and the
        // color at 1 show an outline exactly one pixel wide, inside the control's bounds.
        CHECK(GetPixel(dc, 0, 0) == RGB(0, 0, 0));
        CHECK(GetPixel(dc, 64, 64) == RGB(0, 0, 0));
        CHECK(GetPixel(dc, 1, 1) == ToColorRef(row.color));
        ReleaseDC(form.Shape1->Handle(), dc);
    }
}
TEST_SUITE_END();

TEST_SUITE_BEGIN("label");

namespace {

// The size `label`'s text takes in the label's font, as GDI measures it.
SIZE TextExtent(HWND label) {
    wchar_t text[64] = {};
    const int length = GetWindowTextW(label, text, 64);
    // A DC fresh from GetDC has the system font, not the label's. The label's must be selected or
    // the text is measured at the wrong size, and the old one put back before the DC is released.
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
        // The flag alone proves little; the sizes below are compared with a fresh measurement of
        // the text. The position must be the layout's either way.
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
    // These values stay when nothing could be read, so a failed capture cannot be mistaken for a
    // color.
    COLORREF text = CLR_INVALID, background = CLR_INVALID;
    double contrast = 0;
};

// Copies the label and a margin around it from the window into a bitmap, counts the colors inside
// and outside the label apart, and picks the text and background from the counts. The label must
// be on screen and painted, so callers show the form and pump first.
TDrawnText DrawnText(HWND label) {
    constexpr int kAround = 8;
    const HWND parent = GetParent(label);
    const RECT inner = ClientRectOf(label);
    RECT outer = inner;
    InflateRect(&outer, kAround, kAround);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32 bits a pixel leave no padding between
    // rows, so pixel (x, y) is at y * width + x.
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
            // RGB below is given the bytes in reverse to make up for this: navy is 0x00000080 here
            // and becomes 0x00800000 as a COLORREF, the form the checks compare with.
            const DWORD pixel = pixels[y * width + x]; // 0x00RRGGBB, a COLORREF's reverse
            const POINT at{outer.left + x, outer.top + y};
            ++(PtInRect(&inner, at)
                   ? within
                   : around)[RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel))];
        }
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    // The pixels belong to the bitmap and must have been read by now.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(parent, window);
    TDrawnText drawn;
    // Nothing was counted if the copy failed, and max_element would then give an end iterator that
    // must not be read.
    if (around.empty())
        return drawn;
    drawn.background = std::max_element(around.begin(), around.end(), [](auto &a, auto &b) {
                           return a.second < b.second;
                       })->first;
    // Smoothed edges of the letters blend text and background, so they contrast less than the full
    // text color. Taking the highest ratio skips them.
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
    // Saves each color up to COLOR_MENUBAR, the highest index, so a test may set whichever it
    // likes.
    TSystemColors() {
        for (int index = 0; index <= COLOR_MENUBAR; ++index) {
            indices_.push_back(index);
            saved_.push_back(GetSysColor(index));
        }
    }
    // Runs when a REQUIRE throws as well. The colors are the whole session's, and would otherwise
    // stay changed after the test.
    ~TSystemColors() { Restore(); }
    void Set(std::initializer_list<std::pair<int, COLORREF>> colors) {
        std::vector<int> indices;
        std::vector<COLORREF> values;
        for (const auto &[index, value] : colors) {
            indices.push_back(index);
            values.push_back(value);
        }
        // SetSysColors reads two arrays side by side, so indices and values are added in pairs. It
        // also tells top-level windows of the change, which is the notice the form must react to.
        REQUIRE(SetSysColors(static_cast<int>(indices.size()), indices.data(), values.data()));
    }
    // May be called before the destructor, which then writes the same values a second time.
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
    // Made after the form and so destroyed before it: the colors are put back while the window
    // still exists.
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
    // Without this, a label that was maroon from the start would pass the check after
    // SetFontColor.
    REQUIRE(DrawnText(form.Label1->Handle()).text != maroon);
    // The low byte is red, so 0x00000080 is the maroon RGB(128, 0, 0).
    form.Label1->SetFontColor(0x00000080);
    CHECK(form.Label1->fontColor() == 0x00000080);
    Pump();
    const TDrawnText drawn = DrawnText(form.Label1->Handle());
    CHECK(drawn.text == maroon);
    CHECK(drawn.contrast >= kReadableContrast);
}
TEST_SUITE_END();

TEST_SUITE_BEGIN("accessibility");

namespace {

// Global because a WinEvent callback is given no pointer of the caller's. The test clears it
// before it sets the hook.
std::vector<std::pair<DWORD, HWND>> winEvents; // event, window

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                    DWORD) {
    // Keeps events about a window's client area as a whole, and leaves out those about its other
    // parts or child elements.
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        winEvents.emplace_back(event, window);
}

// The caller owns the reference it gets and must Release it.
IAccessible *AccessibleOf(HWND window) {
    IAccessible *object = nullptr;
    REQUIRE(SUCCEEDED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                 reinterpret_cast<void **>(&object))));
    REQUIRE(object);
    return object;
}

// Asks for the value of the object itself, not of a child. A missing value reads as "(none)",
// which no color code can equal. The string is the caller's to free, and SysFreeString accepts
// null.
std::string ValueOf(IAccessible *object, HRESULT *status = nullptr) {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    const HRESULT got = object->get_accValue(self, &value);
    if (status)
        *status = got;
    std::string text = value ? Utf8(value) : "(none)";
    SysFreeString(value);
    return text;
}

} // namespace

TEST_CASE("a screen reader hears the swatch's code, is told when it changes, and nothing after") {
    winEvents.clear();
    // The two events have neighbouring numbers, so this range covers just them. Out of context,
    // they arrive through this thread's message loop: a count is right only after a Pump.
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, Heard,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    REQUIRE(hook);
    // Held by pointer so that the test can destroy the form while `object` is still in use.
    auto form = std::make_unique<TTestForm>();
    const HWND swatch = form->Shape1->Handle();
    IAccessible *object = AccessibleOf(swatch);
    CHECK(ValueOf(object) == "FFFFFF");

    form->Shape1->SetColor(0x000000FF);
    Pump();
    // The code is the value in hexadecimal as the toolkit holds it, blue first: pure red reads
    // "0000FF", not "FF0000".
    CHECK(ValueOf(object) == "0000FF");
    // Counts one kind of event for the swatch alone, as other windows of the process may raise
    // events too.
    const auto told = [&](DWORD event) {
        return std::count(winEvents.begin(), winEvents.end(), std::make_pair(event, swatch));
    };
    CHECK(told(EVENT_OBJECT_VALUECHANGE) == 1);
    CHECK(told(EVENT_OBJECT_DESCRIPTIONCHANGE) == 1);
    form->Shape1->SetColor(0x000000FF); // the same color: no change to tell
    Pump();
    CHECK(told(EVENT_OBJECT_VALUECHANGE) == 1);

    // The object a reader still holds outlives the control, and says it is gone.
    form.reset();
    HRESULT status = S_OK;
    CHECK(ValueOf(object, &status) == "(none)");
    // The call must come back with this status and not touch the destroyed control. Only then is
    // the test's reference released.
    CHECK(status == CO_E_OBJNOTCONNECTED);
    object->Release();
    UnhookWinEvent(hook);
}
TEST_SUITE_END();

TEST_SUITE_BEGIN("colordialog");

namespace {

// The user's side of the color dialog, played from a timer that its modal loop
// dispatches: what the dialog shows, and which button is pressed.
struct TDialogUser {
    // What the test chooses; the members after it are what PlayUser reports back. The fields start
    // at -1, which no color field can show, and `found` stays false if no dialog was met.
    int button = IDOK;
    bool found = false;
    RECT outer{};
    int red = -1, green = -1, blue = -1;
    HMONITOR monitor = nullptr;
};
// A timer callback carries no pointer of the caller's, so the current user is kept here. It points
// into the test's frame and is meant for one RunDialog at a time.
TDialogUser *dialogUser = nullptr;

// Called for each top-level window of the thread. "#32770" is the class Windows gives its dialogs.
// The match is written through `found`, and FALSE ends the search.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK PlayUser(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // The dialog is not up yet: the timer is left running and tries again at its next tick.
    if (!dialog)
        return;
    KillTimer(nullptr, timer);
    TDialogUser &user = *dialogUser;
    user.found = true;
    GetWindowRect(dialog, &user.outer);
    user.monitor = MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST);
    // The red, green and blue fields of the standard dialog.
    user.red = static_cast<int>(GetDlgItemInt(dialog, 706, nullptr, FALSE));
    user.green = static_cast<int>(GetDlgItemInt(dialog, 707, nullptr, FALSE));
    user.blue = static_cast<int>(GetDlgItemInt(dialog, 708, nullptr, FALSE));
    // Posted, not sent, so this callback returns before the dialog acts on the button and ends its
    // loop.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(user.button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, user.button)));
}

// Execute does not return until the dialog closes, so the user and the timer must be set up before
// it. The dialog's own loop then dispatches the timer to PlayUser.
bool RunDialog(TColorDialog &dialog, TDialogUser &user) {
    dialogUser = &user;
    SetTimer(nullptr, 0, 100, PlayUser);
    return dialog.Execute();
}

} // namespace

TEST_CASE("the color dialog opens at its last color, placed by the rule; Cancel keeps it") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    Pump();
    // Blue, green, red from the top: the dialog must show red 0x56, green 0x34 and blue 0x12.
    form.ColorDialog1->Color = 0x00123456;

    TDialogUser cancel;
    cancel.button = IDCANCEL;
    CHECK_FALSE(RunDialog(*form.ColorDialog1, cancel));
    REQUIRE(cancel.found);
    CHECK(cancel.red == 0x56);
    CHECK(cancel.green == 0x34);
    CHECK(cancel.blue == 0x12);
    CHECK(form.ColorDialog1->Color == 0x00123456);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    REQUIRE(GetMonitorInfoW(cancel.monitor, &monitor));
    // The work area leaves out the taskbar. It is that of the monitor the dialog was on, and the
    // expected place is worked out from the size the dialog really had.
    const RECT &area = monitor.rcWork;
    const TPlacement expected =
        PlaceDialog(area.left, area.top, area.right - area.left, area.bottom - area.top,
                    cancel.outer.right - cancel.outer.left, cancel.outer.bottom - cancel.outer.top);
    CHECK(cancel.outer.left == expected.x);
    CHECK(cancel.outer.top == expected.y);

    // Presses OK, the default, without touching a field, so the color must come back as it went
    // in.
    TDialogUser confirm;
    CHECK(RunDialog(*form.ColorDialog1, confirm));
    REQUIRE(confirm.found);
    CHECK(form.ColorDialog1->Color == 0x00123456);
    // A modal dialog disables its owner while it is open, and the form must take input again
    // afterwards.
    CHECK(IsWindowEnabled(form.Handle()));
}
TEST_SUITE_END();

TEST_SUITE_BEGIN("form");

namespace {

// Lets each test choose the fields and handlers to bind. Binding happens in the constructor, so a
// wrong list shows as an exception from creating the form.
class TBindingForm : public TForm {
public:
    TBindingForm(const TLayout &layout, std::initializer_list<TControlField> fields)
        : TForm(layout) {
        BindControls(fields);
    }
    void Handlers(std::initializer_list<THandler<TBindingForm>> handlers) {
        BindEvents<TBindingForm>(handlers);
    }
    // Does nothing; it is there to have the signature a click handler needs.
    void Click(TObject *) {}
};

constexpr TLayoutControl kSmallControls[] = {
    {.kind = TControlClass::Button, .name = "btnGo", .onClick = "GoClick"},
    {.kind = TControlClass::Edit, .name = "Edit1"},
};

constexpr TLayout kSmallLayout{
    .name = "TfrmSmall",
    .font = TLayoutFont{"Tahoma", 8, false},
    .controls = kSmallControls,
};

} // namespace

TEST_CASE("binding fields by name fails loudly; handlers reach their controls") {
    TButton *button = nullptr;
    TEdit *edit = nullptr;
    TLabel *label = nullptr;
    SUBCASE("all bound") {
        TBindingForm form(kSmallLayout, {{"btnGo", &button}, {"Edit1", &edit}});
        CHECK(button != nullptr);
        CHECK(edit != nullptr);
        CHECK_NOTHROW(form.Handlers({{"GoClick", &TBindingForm::Click}}));
        // Binding by handler name must have reached the control whose onClick is "GoClick".
        CHECK(button->OnClick);
    }
    SUBCASE("unknown control") {
        CHECK_THROWS_WITH_AS(TBindingForm(kSmallLayout, {{"btnGo", &button}, {"Edit2", &edit}}),
                             doctest::Contains("Edit2"), std::logic_error);
    }
    SUBCASE("control of another class") {
        // The name is right but the field is a TLabel pointer and the control an edit. Accepting
        // it would leave a pointer of the wrong type.
        CHECK_THROWS_WITH_AS(TBindingForm(kSmallLayout, {{"btnGo", &button}, {"Edit1", &label}}),
                             doctest::Contains("Edit1"), std::logic_error);
    }
    SUBCASE("control left unbound") {
        // Binding is checked both ways: a control of the layout that no field names is an error
        // too, so a forgotten field does not stay null unnoticed.
        CHECK_THROWS_WITH_AS(TBindingForm(kSmallLayout, {{"btnGo", &button}}),
                             doctest::Contains("Edit1"), std::logic_error);
    }
}

TEST_SUITE_END();

TEST_SUITE_BEGIN("library");

TEST_CASE("a system DLL is loaded from the system folder, never from the program's") {
    // The fixture is loadable where a search of the program's folder finds it.
    const HMODULE beside = LoadLibraryW(L"planted.dll");
    REQUIRE(beside);
    // A module still loaded would be found again by its bare name, wherever it came from, and
    // spoil the checks below.
    FreeLibrary(beside);
    std::wstring system(MAX_PATH, L'\0');
    // The call returns the length without the ending NUL, which trims the buffer to the path. On
    // failure it returns 0, and the text is left empty for the REQUIRE to catch.
    system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
    REQUIRE(!system.empty());

    struct Route {
        std::string name;
        HMODULE (*load)(const wchar_t *);
    };
    // Both routes must keep the same rule, so each goes through the same checks.
    for (const Route &route :
         {Route{"the system folder's search", LoadSystemLibrary},
          Route{"the full path, where that search is missing", LoadSystemLibraryByPath}}) {
        CAPTURE(route.name);
        const HMODULE planted = route.load(L"planted.dll");
        CHECK(planted == nullptr);
        // Reached only if the check failed. Unloading it keeps the next route from finding it in
        // memory.
        if (planted)
            FreeLibrary(planted);
        const HMODULE dialogs = route.load(L"comdlg32.dll");
        REQUIRE(dialogs);
        std::wstring path(MAX_PATH, L'\0');
        path.resize(GetModuleFileNameW(dialogs, path.data(), MAX_PATH));
        // The name alone would not do: the full path shows which folder the module was loaded
        // from.
        CHECK(Utf8(path) == Utf8(system + L"\\comdlg32.dll"));
        const bool found = FindFunction<void (*)()>(dialogs, "ChooseColorW") != nullptr;
        // A name the DLL does not export must give null, or a caller could not tell a missing
        // function from a real one.
        const bool madeUp = FindFunction<void (*)()>(dialogs, "NoSuchFunction") != nullptr;
        CHECK(found);
        CHECK_FALSE(madeUp);
        FreeLibrary(dialogs);
    }
}
TEST_SUITE_END();

int main(int argc, char **argv) {
    int zero = 0;
    // Made before any test runs and kept until the last is done. It is given an argument count of
    // zero, so the command line is left to doctest.
    TApplication application(zero, nullptr);
    application.SetTitle("カラーコード変換");
    doctest::Context context(argc, argv);
    return context.run();
}
