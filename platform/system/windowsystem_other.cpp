#include "platform/system/windowsystem.h"

#include <QWidget>

namespace platform {

// Elsewhere the bar is an ordinary window.
void makeBarWindow(QWidget*) {}

// Without X11 there is no taskbar state to set; raising is all a window system offers here.
void keepOffTaskbar(QWidget*) {}

void bringToFront(QWidget* window)
{
    window->raise();
}

bool setDeviceShape(QWidget*, const QRegion&)
{
    return false;
}

} // namespace platform
