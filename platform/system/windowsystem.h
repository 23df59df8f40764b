#pragma once

class QRegion;
class QWidget;

namespace platform {

// Keeps a top-level window off the taskbar and the pager. Window managers drop this state
// when a window is withdrawn, so it is set again before every show.
void keepOffTaskbar(QWidget* window);

// Brings a window in front of the other ordinary windows without moving it, without
// activating it and without making it stay on top.
void bringToFront(QWidget* window);

// Shapes a window to a region in its screen's device pixels, which on a high-density screen
// are finer than the logical pixels of a mask; an empty region gives it its whole rectangle
// again. False where the window system takes no such shape.
bool setDeviceShape(QWidget* window, const QRegion& devicePixels);

// Lets a window take no input at all: the pointer's movement and clicks go to whatever lies
// beneath it (on X11 an empty input shape, which Qt's flag for it does not set there).
void takeNoInput(QWidget* window);

} // namespace platform
