// The input method: a result is one notice per character, and the focus moves
// after it.
#include "testform.h"

#include <imm.h>

TEST_SUITE_BEGIN("inputmethod");

TEST_CASE("an input method's result: one notice per character, the focus moves after") {
    TTestForm form;
    // What the main window's handler does at five characters.
    std::vector<HWND> focusSeen;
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
    ImmSetOpenStatus(context, TRUE);
    // Composes `text` in the field through the system's input method.
    const auto compose = [&](std::wstring text) {
        REQUIRE(ImmSetCompositionStringW(context, SCS_SETSTR, text.data(),
                                         static_cast<DWORD>(text.size() * sizeof(wchar_t)), nullptr,
                                         0));
        Pump();
    };
    const auto commit = [&] {
        ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        Pump();
    };

    // The field's text, with the caret after it as a user leaves it.
    const auto typed = [&](const char *text) {
        form.Edit1->SetText(text);
        SendMessageW(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    };

    SUBCASE("a result of three after one character") {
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
        ImmSetCompositionStringW(context, SCS_SETSTR, next.data(), sizeof(wchar_t), nullptr, 0);
        Pump();
        CHECK(form.Edit1->Text() == "ABCDE愛う");
        CHECK(GetFocus() == form.btnB->Handle());
    }
    SUBCASE("a composition that reaches a button after the focus left goes into the field") {
        typed("ABCDE");
        SetFocus(form.btnB->Handle());
        Pump();
        std::wstring late = L"う";
        ImmSetCompositionStringW(context, SCS_SETSTR, late.data(), sizeof(wchar_t), nullptr, 0);
        Pump();
        CHECK(form.Edit1->Text() == "ABCDEう");
        CHECK(GetFocus() == form.btnB->Handle());
    }
    ImmReleaseContext(edit, context);
}
TEST_SUITE_END();
