// The form: built from its layout, its tab order, its fields and handlers bound
// by name.
#include "testform.h"

TEST_SUITE_BEGIN("form");

TEST_CASE("a form from its layout: outer size, centred, controls in place") {
    TTestForm form;
    RECT outer;
    GetWindowRect(form.Handle(), &outer);
    CHECK(outer.right - outer.left == 317);
    CHECK(outer.bottom - outer.top == 241);
    // The layout's own 192, 110 gives way to poScreenCenter. On a 1920 by 1080 screen the form is
    // at (1920 - 317) / 2 = 801 and (1080 - 241) / 2 = 419, in whole pixels.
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
    // A negative height asks for the height of the characters, not of the line's cell: 9 * 96 / 72
    // = 12.
    CHECK(font.lfHeight == -12);
    CHECK(font.lfCharSet == SHIFTJIS_CHARSET);
    CHECK(Utf8(font.lfFaceName) == "ＭＳ Ｐゴシック");
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.btnB->Handle(), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    // btnB has a font of its own in the layout, which takes the place of the form's.
    CHECK(font.lfHeight == -16);
    CHECK(font.lfWeight == FW_BOLD);
}

TEST_CASE("a tab stop that names no window fails before any window is made") {
    // Edit9 is not in the layout at all; ColorDialog1 is, but it is no window and cannot take the
    // focus.
    for (const std::string_view name : {"Edit9", "ColorDialog1"}) {
        CAPTURE(name);
        // Edit1 is a good tab stop, so the failure has to come from the second name.
        const std::string_view tabOrder[] = {"Edit1", name};
        TLayout layout = kLayout;
        // A title of its own, so that the search below finds only a window this constructor left
        // behind.
        layout.windowTitle = "half-built";
        layout.tabOrder = tabOrder;
        CHECK_THROWS_WITH_AS(TForm{layout}, doctest::Contains(std::string(name).c_str()),
                             std::logic_error);
        CHECK(FindWindowW(nullptr, L"half-built") == nullptr);
    }
}

TEST_CASE("tab order is the layout's and the first tab stop has the focus") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    // Windows may refuse SetForegroundWindow; this activates the form within its own thread, which
    // the focus check needs.
    SetActiveWindow(form.Handle());
    Pump();
    CHECK(GetFocus() == form.Edit1->Handle());
    const HWND second = GetNextDlgTabItem(form.Handle(), form.Edit1->Handle(), FALSE);
    CHECK(second == form.btnB->Handle());
    CHECK(GetNextDlgTabItem(form.Handle(), second, FALSE) == form.btnA->Handle());
    // After the last tab stop the order wraps round to the first.
    CHECK(GetNextDlgTabItem(form.Handle(), form.btnA->Handle(), FALSE) == form.Edit1->Handle());
}

namespace {

// A form whose bindings the test chooses. Fields are bound in the constructor, so an unknown name
// throws out of it; events wait for a call to Handlers, so that step can be checked separately.
class TBindingForm : public TForm {
public:
    TBindingForm(const TLayout &layout, std::initializer_list<TControlField> fields)
        : TForm(layout) {
        BindControls(fields);
    }
    void Handlers(std::initializer_list<THandler<TBindingForm>> handlers) {
        BindEvents<TBindingForm>(handlers);
    }
    void Click(TObject *) {}
};

// Just enough for binding: one control with a handler name and one without.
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

// The binding's refusals are tested in tst_contract.cpp; here, that the form
// hands them its controls by their names.
TEST_CASE("binding fields by name fails loudly; handlers reach their controls") {
    TButton *button = nullptr;
    TEdit *edit = nullptr;
    SUBCASE("all bound") {
        TBindingForm form(kSmallLayout, {{"btnGo", &button}, {"Edit1", &edit}});
        CHECK(button != nullptr);
        CHECK(edit != nullptr);
        CHECK_NOTHROW(form.Handlers({{"GoClick", &TBindingForm::Click}}));
        // Accepting the name is not enough: the handler has to be stored in the button that the
        // field points to.
        CHECK(button->OnClick);
    }
    SUBCASE("unknown control") {
        // btnGo exists and Edit2 does not, so the message has to name the second field.
        CHECK_THROWS_WITH_AS(TBindingForm(kSmallLayout, {{"btnGo", &button}, {"Edit2", &edit}}),
                             doctest::Contains("Edit2"), std::logic_error);
    }
}
TEST_SUITE_END();
