#pragma once

// The Windows side of the platform layer. These functions take only Win32 handles and wide
// strings, so they build without Qt (there is no Qt for Windows on our build machines); the
// test build compiles them with the mingw-w64 cross compiler.

#include <windows.h>

namespace platform::win32 {

// Brings the application's window to the foreground: restores it, lifts the foreground lock
// for the moment, puts it on top and back among the ordinary windows, and joins the input of
// the foreground thread while asking. Gives up after maxAttempts refusals; returns success.
bool bringToForeground(HWND applicationWindow, int maxAttempts);

// The shell's default action for a path, started without waiting.
void shellOpen(HWND owner, const wchar_t* path);

// See-through colour key and opacity of a layered window.
void setColorKey(HWND window, COLORREF key);
void setOpacity(HWND window, BYTE alpha);

} // namespace platform::win32
