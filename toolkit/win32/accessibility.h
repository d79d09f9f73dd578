// What screen readers are told of the toolkit's own controls, through MSAA:
// what each control says of itself (the layout's name and description, its
// role and value, where it knows them); everything else is the system's.
#pragma once

#include <windows.h>

class TControl;
class TAccessible;

struct TAccessibility {
    // Answers WM_GETOBJECT for `control`'s window. For OBJID_CLIENT, with an
    // IAccessible of its own over the system's proxy, loading oleacc.dll from
    // the system folder on the first request. False, leaving the answer to the
    // system, for any other object or when oleacc.dll cannot be loaded.
    // `object` is the control's own, made on the first request.
    static bool Answer(TControl &control, TAccessible *&object, WPARAM wParam, LPARAM lParam,
                       LRESULT &result);

    // Cuts the control's IAccessible off from it as the control goes: a screen
    // reader that still holds it is told the object is gone.
    static void Forget(TAccessible *&object);
};

// Tells screen readers that `window`'s value, and the description that says
// it, changed.
void NotifyValueChange(HWND window);
