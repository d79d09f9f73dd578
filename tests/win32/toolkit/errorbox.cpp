// The error box: a handler's failure shown once.
#include "testform.h"

TEST_SUITE_BEGIN("errorbox");

namespace {

std::vector<std::string> boxesRead; // the text of each error box, as it opened

// The user's side of an error box, played from a timer that its modal loop
// dispatches: its text read, OK pressed.
void CALLBACK ReadErrorBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return;
    KillTimer(nullptr, timer);
    wchar_t text[64] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 64); // a message box's text
    boxesRead.push_back(Utf8(text));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

} // namespace

// Which message each kind of failure gives is tested in tst_contract.cpp; here,
// that a handler's failure reaches the application's box through Dispatch.
TEST_CASE("a handler's failure reaches the error box once, and the loop goes on") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    Pump();
    const auto click = [&] {
        const UINT_PTR reader = SetTimer(nullptr, 0, 100, ReadErrorBox);
        SendMessageW(form.btnA->Handle(), BM_CLICK, 0, 0);
        KillTimer(nullptr, reader);
    };
    boxesRead.clear();
    form.failClick = true;
    click();
    CHECK(boxesRead == std::vector<std::string>{"押せません."});
    form.failClick = false;
    click();
    CHECK(boxesRead.size() == 1);
    CHECK(form.clicks == std::vector<std::string>{"btnA", "btnA"});
}
TEST_SUITE_END();
