#include "platform/system/keyboardfocus.h"

#include <QWidget>

namespace platform {

// Without X11 the window system decides alone who has the keyboard; asking is all a program
// can do, and there is nothing to hand back.
FocusOwner keyboardFocusOwner(const QWidget*)
{
    return {};
}

bool takeKeyboardFocus(QWidget* window)
{
    window->activateWindow();
    return true;
}

void returnKeyboardFocus(const FocusOwner&) {}

} // namespace platform
