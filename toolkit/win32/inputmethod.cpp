#include "inputmethod.h"

#include "deferral.h"
#include "library.h"

#include <imm.h>

#include <string>

namespace {

TFocusDeferral<HWND> deferral([](HWND target) { PostMessageW(target, kMoveFocus, 0, 0); });
HWND lastField = nullptr;

// The system loads imm32 into a process that an input method talks to; the
// program imports nothing from it, and starts without it.
struct TInputMethodApi {
    decltype(&ImmGetContext) getContext = nullptr;
    decltype(&ImmReleaseContext) releaseContext = nullptr;
    decltype(&ImmGetCompositionStringW) getCompositionString = nullptr;
    decltype(&ImmNotifyIME) notify = nullptr;
};

// None while no input method has been at work in the process.
const TInputMethodApi *InputMethodApi() {
    static TInputMethodApi api;
    if (!api.notify) {
        if (const HMODULE imm = GetModuleHandleW(L"imm32.dll")) {
            api.getContext = FindFunction<decltype(api.getContext)>(imm, "ImmGetContext");
            api.releaseContext =
                FindFunction<decltype(api.releaseContext)>(imm, "ImmReleaseContext");
            api.getCompositionString =
                FindFunction<decltype(api.getCompositionString)>(imm, "ImmGetCompositionStringW");
            api.notify = FindFunction<decltype(api.notify)>(imm, "ImmNotifyIME");
        }
        if (!api.getContext || !api.releaseContext || !api.getCompositionString)
            api.notify = nullptr;
    }
    return api.notify ? &api : nullptr;
}

// The text of one part of `window`'s composition (GCS_RESULTSTR, GCS_COMPSTR).
std::wstring CompositionText(const TInputMethodApi &imm, HWND window, DWORD part) {
    std::wstring text;
    if (const HIMC context = imm.getContext(window)) {
        const LONG bytes = imm.getCompositionString(context, part, nullptr, 0);
        if (bytes > 0) {
            text.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
            imm.getCompositionString(context, part, text.data(), static_cast<DWORD>(bytes));
        }
        imm.releaseContext(window, context);
    }
    return text;
}

// Commits what the input method is composing in `window`, if anything.
void CompleteComposition(HWND window) {
    const TInputMethodApi *imm = InputMethodApi();
    if (!imm || !window)
        return;
    if (const HIMC context = imm->getContext(window)) {
        imm->notify(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        imm->releaseContext(window, context);
    }
}

// Types `text` into `field`, a character at a time, as its keyboard would.
void TypeText(HWND field, const std::wstring &text) {
    const TFocusDeferral<HWND>::TScope applying(deferral);
    for (wchar_t unit : text)
        SendMessageW(field, WM_CHAR, unit, 1);
}

// The result typed into the field, which the edit control would insert whole.
void TakeResult(const TInputMethodApi &imm, HWND field, WPARAM wParam, LPARAM lParam) {
    const TFocusDeferral<HWND>::TScope applying(deferral);
    const std::wstring result = CompositionText(imm, field, GCS_RESULTSTR);
    // An edit control that shows the composition inside its text drops it
    // here, before the result takes its place.
    SendMessageW(field, WM_IME_ENDCOMPOSITION, 0, 0);
    TypeText(field, result);
    // The key that committed the result may have begun the next composition.
    constexpr LPARAM kResultParts =
        GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADSTR | GCS_RESULTREADCLAUSE;
    if (lParam & ~kResultParts) {
        SendMessageW(field, WM_IME_STARTCOMPOSITION, 0, 0);
        SendMessageW(field, WM_IME_COMPOSITION, wParam, lParam & ~kResultParts);
    }
}

// A character the input method sends on its own, typed into `field`.
LRESULT TypeCharacter(HWND field, WPARAM unit, LPARAM lParam) {
    const TFocusDeferral<HWND>::TScope applying(deferral);
    return SendMessageW(field, WM_CHAR, unit, lParam);
}

} // namespace

bool TakeInputMethod(HWND field, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    if (message == WM_IME_CHAR) {
        result = TypeCharacter(field, wParam, lParam);
        return true;
    }
    if (message != WM_IME_COMPOSITION || !(lParam & GCS_RESULTSTR))
        return false;
    const TInputMethodApi *imm = InputMethodApi();
    if (!imm)
        return false;
    TakeResult(*imm, field, wParam, lParam);
    result = 0;
    return true;
}

void RememberField(HWND field) {
    lastField = field;
}

void ForgetField(HWND field) {
    if (lastField == field)
        lastField = nullptr;
}

bool TakeLateInput(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const TInputMethodApi *imm = InputMethodApi();
    if (!lastField || (message == WM_IME_COMPOSITION && !imm))
        return false;
    switch (message) {
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR)
            TypeText(lastField, CompositionText(*imm, control, GCS_RESULTSTR));
        else if (!CompositionText(*imm, control, GCS_COMPSTR).empty())
            CompleteComposition(control);
        return true;
    case WM_IME_CHAR:
        TypeCharacter(lastField, wParam, lParam);
        return true;
    default: // the composition's start and end, which the field has seen
        return true;
    }
}

void MoveFocus(HWND target) {
    if (!deferral.Defer(target))
        SetFocus(target);
}

void TakePostedFocus(HWND target) {
    CompleteComposition(GetFocus());
    SetFocus(target);
}
