#pragma once

class QRegion;
class QWidget;

namespace platform {

// Makes a top-level window the bar's kind of window, which the program alone places, moves
// and stacks: window managers and compositors differ in what they do to a managed window
// that asks to stand partly above the screen (keep it on the screen, tile it, ignore its
// moves, keep it above all others), so no window manager manages it. It is then on every
// workspace and in no taskbar or pager, and a window manager gives it no keyboard focus: a
// button pressed on it takes the keyboard, as a click gives a managed window the focus.
// Call before the window is first shown.
void makeBarWindow(QWidget* window);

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

} // namespace platform
