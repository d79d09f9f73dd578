// The buttons: a click, Enter on the focused one, the access key.
#include "testform.h"

TEST_SUITE_BEGIN("button");

TEST_CASE("buttons: click, Enter on the focused one, the access key") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    Pump();
    SendMessageW(form.btnA->Handle(), BM_CLICK, 0, 0);
    CHECK(form.clicks == std::vector<std::string>{"btnA"});

    // Through the loop's dialog keys, as Run() sends them.
    const auto key = [&](UINT message, WPARAM code) {
        MSG press{GetFocus(), message, code, 1, 0, {}};
        CHECK(IsDialogMessageW(form.Handle(), &press));
        Pump();
    };
    form.clicks.clear();
    form.btnB->SetFocus();
    CHECK(GetFocus() == form.btnB->Handle());
    CHECK((SendMessageW(form.btnB->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON));
    key(WM_KEYDOWN, VK_RETURN);
    CHECK(form.clicks == std::vector<std::string>{"btnB"});

    // Focus elsewhere, the button is no longer the default one.
    SetFocus(form.Edit1->Handle());
    CHECK((SendMessageW(form.btnB->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON));
    form.clicks.clear();
    key(WM_SYSCHAR, L'q');
    CHECK(form.clicks == std::vector<std::string>{"btnA"});
}
TEST_SUITE_END();
