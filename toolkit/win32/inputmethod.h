// What the controls need of a Windows input method: its functions, found at
// run time, and the rule that a focus change asked for while the field applies
// an input method's text waits until all of that text is in.
#pragma once

#include <windows.h>

#include <imm.h>

#include <string>

// Posted to a control: take the focus, deferred while an input method's text went in.
constexpr UINT kMoveFocus = WM_APP + 1;

// The system loads imm32 into a process that an input method talks to; the
// program imports nothing from it, and starts without it.
struct TInputMethodApi {
    decltype(&ImmGetContext) getContext = nullptr;
    decltype(&ImmReleaseContext) releaseContext = nullptr;
    decltype(&ImmGetCompositionStringW) getCompositionString = nullptr;
    decltype(&ImmNotifyIME) notify = nullptr;
};

// None while no input method has been at work in the process.
const TInputMethodApi *InputMethodApi();

// The text of one part of `window`'s composition (GCS_RESULTSTR, GCS_COMPSTR).
std::wstring CompositionText(const TInputMethodApi &imm, HWND window, DWORD part);

// Commits what the input method is composing in `window`, if anything.
void CompleteComposition(HWND window);

// While the field applies what an input method sent, a focus change waits
// until all of it is in: made inside, it would end the composition from
// within the input method's own call. The control that is to have the focus
// then takes it.
class TInputMethodScope {
public:
    TInputMethodScope();
    ~TInputMethodScope();
    TInputMethodScope(const TInputMethodScope &) = delete;
    TInputMethodScope &operator=(const TInputMethodScope &) = delete;

    // True, keeping `target` to take the focus afterwards, while some field
    // is applying an input method's text.
    static bool DeferFocus(HWND target);
};
