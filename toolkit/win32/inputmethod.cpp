#include "inputmethod.h"

#include "library.h"

#include <utility>

namespace {

// Set while a field applies an input method's text, and the focus change
// asked for meanwhile.
int applying = 0;
HWND focusAfter = nullptr;

} // namespace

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

void CompleteComposition(HWND window) {
    const TInputMethodApi *imm = InputMethodApi();
    if (!imm || !window)
        return;
    if (const HIMC context = imm->getContext(window)) {
        imm->notify(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        imm->releaseContext(window, context);
    }
}

TInputMethodScope::TInputMethodScope() {
    ++applying;
}

TInputMethodScope::~TInputMethodScope() {
    if (--applying == 0 && focusAfter)
        PostMessageW(std::exchange(focusAfter, nullptr), kMoveFocus, 0, 0);
}

bool TInputMethodScope::DeferFocus(HWND target) {
    if (applying == 0)
        return false;
    focusAfter = target;
    return true;
}
