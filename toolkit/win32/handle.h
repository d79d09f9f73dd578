// Window handles without <windows.h>, so that ui/ sees none of the Win32 API.
#pragma once

struct HWND__;
using TWindowHandle = HWND__ *; // HWND
