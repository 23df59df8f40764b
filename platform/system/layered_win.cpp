/*
 * Gives a window a transparent colour or an overall opacity, adding first the layered style that
 * SetLayeredWindowAttributes requires.
 */
#include "platform/system/win32.h"

namespace platform::win32 {

namespace {
void makeLayered(HWND window)
{
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // Or-ing the bit in keeps the window's other extended styles.
    if (!(style & WS_EX_LAYERED))
        SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
}
} // namespace

void setColorKey(HWND window, COLORREF key)
{
    makeLayered(window);
    SetLayeredWindowAttributes(window, key, 0, LWA_COLORKEY);
}

void setOpacity(HWND window, BYTE alpha)
{
    makeLayered(window);
    SetLayeredWindowAttributes(window, 0, alpha, LWA_ALPHA);
}

} // namespace platform::win32
