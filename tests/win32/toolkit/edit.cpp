// The field: each character reaches OnKeyPress before the field applies it.
#include "testform.h"

TEST_SUITE_BEGIN("edit");

TEST_CASE("each character reaches OnKeyPress before the field applies it") {
    TTestForm form;
    SUBCASE("typed keys and Backspace, in order") {
        Type(form.Edit1, {L'A', L'B', L'\b'});
        REQUIRE(form.seen.size() == 3);
        // The handler runs before the field changes, so each entry lacks its own key: empty at A,
        // "A" at B, "AB" at Backspace.
        CHECK(form.seen[0].text == "");
        CHECK(form.seen[0].key == U'A');
        CHECK(form.seen[1].text == "A");
        CHECK(form.seen[2].text == "AB");
        CHECK(form.seen[2].key == U'\b');
        CHECK(form.Edit1->Text() == "A");
    }
    SUBCASE("Key set to 0 drops the character; a changed Key is applied") {
        // x is dropped, a becomes 色 and 1 passes unchanged: three notices, two characters in the
        // field.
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
        // The surrogate pair of U+1F600 comes as two WM_CHAR messages, but has to give one key and
        // four bytes of UTF-8.
        Type(form.Edit1, {0xD83D, 0xDE00});
        REQUIRE(form.seen.size() == 1);
        CHECK(form.seen[0].key == U'\U0001F600');
        CHECK(form.Edit1->Text() == "\xF0\x9F\x98\x80");
    }
    SUBCASE("no length limit") {
        // An edit control takes 32767 typed characters by default; setting the text is not held to
        // that, so the F typed next is the real trial.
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
        // Selects all five characters, so that the 9 replaces them. The handler still counts five
        // and moves the focus before the 9 is applied.
        SendMessageW(form.Edit1->Handle(), EM_SETSEL, 0, -1);
        Type(form.Edit1, {L'9'});
        CHECK(GetFocus() == form.btnB->Handle());
        CHECK(form.Edit1->Text() == "9");

        form.Edit1->SetText("ABCDE");
        SetFocus(form.Edit1->Handle());
        SendMessageW(form.Edit1->Handle(), EM_SETSEL, 0, -1);
        // Emptied first, so that text left by an earlier copy cannot pass for this one.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        Type(form.Edit1, {0x03}); // Ctrl+C
        CHECK(GetFocus() == form.btnB->Handle());
        std::wstring copied;
        REQUIRE(OpenClipboard(nullptr));
        // The clipboard owns this handle: it is locked and read before CloseClipboard, and not
        // freed here.
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            copied = static_cast<const wchar_t *>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        CHECK(Utf8(copied) == "ABCDE");
        CHECK(form.Edit1->Text() == "ABCDE");
    }
    SUBCASE("the length counts code page 932 bytes") {
        form.Edit1->SetText("ｱイ");
        // In code page 932 the half-width ｱ is one byte and イ is two, so two characters count as
        // 3.
        CHECK(form.Edit1->GetTextLen() == 3);
        CHECK(form.Edit1->Text() == "ｱイ");
    }
}
TEST_SUITE_END();
