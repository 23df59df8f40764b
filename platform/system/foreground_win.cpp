/*
 * Supplies the real Win32 calls to the sequence in foreground.h: the wrapper at the end hands a
 * Win32Api to the template, which calls its methods and returns whether Windows granted the
 * foreground.
 */
#include "platform/system/foreground.h"
#include "platform/system/win32.h"

namespace platform::win32 {

namespace {

struct Win32Api {
    using Window = HWND;

    void restore(HWND window) { ShowWindow(window, SW_RESTORE); }
    DWORD foregroundLockTimeout()
    {
        DWORD timeout = 0;
        SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
        return timeout;
    }
    void setForegroundLockTimeout(DWORD timeout)
    {
        // Setting takes the number itself in the pointer argument, where reading takes an address:
        // a time-out of 200 goes in as the pointer value 200.
        SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                              reinterpret_cast<PVOID>(static_cast<ULONG_PTR>(timeout)), 0);
    }
    void setTopmost(HWND window, bool topmost)
    {
        // The two flags make Windows ignore the four zeros, so the window keeps its place and
        // size.
        SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE);
    }
    HWND foregroundWindow() { return GetForegroundWindow(); }
    DWORD currentThread() { return GetCurrentThreadId(); }
    DWORD windowThread(HWND window) { return GetWindowThreadProcessId(window, nullptr); }
    void attachInput(DWORD ours, DWORD theirs, bool attach)
    {
        AttachThreadInput(ours, theirs, attach ? TRUE : FALSE);
    }
    bool setForeground(HWND window) { return SetForegroundWindow(window) != FALSE; }
};

} // namespace

bool bringToForeground(HWND applicationWindow, int maxAttempts)
{
    Win32Api api;
    return platform::bringToForeground(api, applicationWindow, maxAttempts);
}

} // namespace platform::win32
