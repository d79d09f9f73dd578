// DLLs and functions found at run time: those that not every supported Windows
// has, and a DLL that most runs never need.
#pragma once

#include <windows.h>

// Loads the DLL of Windows named `name` (a file name, "comdlg32.dll") from the
// system folder and nowhere else: never from the program's folder or the
// current one, where a planted copy could wait. Null when it is not there,
// with GetLastError saying why.
HMODULE LoadSystemLibrary(const wchar_t *name);

// The same by its full path in the system folder: what LoadSystemLibrary falls
// back to where Windows 7 SP1's loader lacks the search of the system folder
// alone (it came with update KB2533623).
HMODULE LoadSystemLibraryByPath(const wchar_t *name);

// The function `name` of `module` as a `Function` pointer; null when the module
// is null or lacks it.
template <class Function> Function FindFunction(HMODULE module, const char *name) {
    if (!module)
        return nullptr;
    // Through void (*)(), which every function pointer type converts from and to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
