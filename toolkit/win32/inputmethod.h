// What an input method's text does in the program: a result is typed text,
// each of its characters typed into the field in turn, and a focus move asked
// for meanwhile waits until all of it is in; what it sends after the focus
// left a field still goes into that field. The controls call it; it reaches a
// field only through the field's window, with the characters it types.
#pragma once

#include <windows.h>

// Posted to a control: take the focus, deferred while an input method's text went in.
constexpr UINT kMoveFocus = WM_APP + 1;

// What an input method sent `field` (WM_IME_CHAR, WM_IME_COMPOSITION): true,
// with the answer in `result`, when it was taken; else it goes on to the edit
// control.
bool TakeInputMethod(HWND field, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);

// The field that last had the focus: where an input method's late messages
// belong. None once its window is gone.
void RememberField(HWND field);
void ForgetField(HWND field);

// What an input method sent `control`, which takes no text (its WM_IME_*
// messages): it was typed in the last field before the focus left it, and
// goes there; a composition that opens here is committed there at once.
// False when there is no field to take it.
bool TakeLateInput(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the focus to `target`, once the text being applied is in.
void MoveFocus(HWND target);
// Takes the move that waited (kMoveFocus): what the focused field still
// composes goes into it, not with the focus.
void TakePostedFocus(HWND target);
