#include "platform/system/windowsystem.h"

#include <QGuiApplication>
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

// Qt's flag for a window that takes no input is all there is here.
void takeNoInput(QWidget*) {}

void setOpacity(QWidget* window, double opacity)
{
    window->setWindowOpacity(opacity);
}

bool pointerButtonHeld()
{
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

} // namespace platform
