#pragma once

#include <cstdint>

class QWidget;

namespace platform {

// The keyboard lent to a window that the user called up from elsewhere (a shortcut, another
// start of the program), and handed back to the window that had it. The window may be one
// that a window manager manages or one that bypasses it: either way the window system's own
// call gives it the keyboard, as the user's own choice.

// The window that had the keyboard, as the window system names it.
struct FocusOwner {
    std::uint32_t activeWindow = 0; // the window manager's active window, if any
    std::uint32_t focusWindow = 0;  // the window the keyboard's input went to
};

// Which window has the keyboard now, leaving out `own` (a window of this program).
FocusOwner keyboardFocusOwner(const QWidget* own);
// Asks for the keyboard for a top-level window. False where nothing could ask.
bool takeKeyboardFocus(QWidget* window);
// Gives the keyboard back to the window that had it, where that window is still on the
// screen; else to whatever the pointer is over.
void returnKeyboardFocus(const FocusOwner& owner);

} // namespace platform
