// What the units of tst_win32_toolkit share: the form every unit is tried on,
// and what a test does to it as Windows or its user would.
#pragma once

#include "colordialog.h"
#include "controls.h"
#include "form.h"
#include "layout.h"
#include "text.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline std::string Utf8(const std::wstring &text) {
    return Narrow(text);
}

inline constexpr TLayoutFont kArrowFont{"ＭＳ Ｐゴシック", 12, true};

inline constexpr TLayoutControl kControls[] = {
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
inline constexpr std::string_view kTabOrder[] = {"Edit1", "btnB", "btnA"};

inline constexpr TLayout kLayout{
    .name = "TfrmTest",
    .geometry = TLayoutRect{192, 110, 317, 241},
    .windowTitle = "Tavrello",
    .font = TLayoutFont{"ＭＳ Ｐゴシック", 9, false},
    .color = -16777201,
    .position = "poScreenCenter",
    .controls = kControls,
    .tabOrder = kTabOrder,
};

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
    std::vector<TSeen> seen;
    std::function<void(TKey &)> rewrite = [](TKey &) {};
    std::vector<std::string> clicks;
    bool failClick = false;

private:
    void Edit1KeyPress(TObject *Sender, TKey &Key) {
        CHECK(Sender == Edit1);
        seen.push_back({Edit1->Text(), Key});
        rewrite(Key);
    }
    void btnAClick(TObject *) {
        clicks.push_back("btnA");
        if (failClick)
            throw std::runtime_error("押せません");
    }
    void btnBClick(TObject *) { clicks.push_back("btnB"); }
};

// Sends `units` to the field as the characters a keyboard types.
void Type(TEdit *edit, std::initializer_list<wchar_t> units);

// Dispatches every message waiting.
void Pump();

// Where `child` is in its parent's client area.
RECT ClientRectOf(HWND child);

// An EnumThreadWindows callback: leaves the thread's visible dialog (a window
// of class "#32770") in the HWND that `found` points to.
BOOL CALLBACK FindDialog(HWND window, LPARAM found);
