#include "inputmethod.h"

#include "deferral.h"
#include "library.h"

namespace {

TFocusDeferral<HWND> deferral([](HWND target) { PostMessageW(target, kMoveFocus, 0, 0); });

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
    deferral.Enter();
}

TInputMethodScope::~TInputMethodScope() {
    deferral.Leave();
}

bool TInputMethodScope::DeferFocus(HWND target) {
    return deferral.Defer(target);
}
