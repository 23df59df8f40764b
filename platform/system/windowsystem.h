#pragma once

class QRegion;
class QWidget;

namespace platform {

// Makes a top-level window the bar's kind of window for the session's window manager,
// chosen once: one that stands and moves where the program puts it, partly above the screen
// too, on every workspace and in no taskbar or pager; that comes in front of the other
// windows only when bringToFront() asks, and goes behind a window that is brought forward
// after that; and that takes the keyboard when a button is pressed on it, but never at
// start. Call before the window is first shown.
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

// Lets a window take no input at all: the pointer's movement and clicks go to whatever lies
// beneath it (on X11 an empty input shape, which Qt's flag for it does not set there).
void takeNoInput(QWidget* window);

// Sets a window's opacity (0 to 1) and sends it to the window system at once: Qt leaves the
// request in its queue until it next talks to the server, which a bar that waits may not do
// for minutes.
void setOpacity(QWidget* window, double opacity);

// Whether a pointer button is held down now, as the window system knows it. The toolkit's
// own idea of the buttons comes from the events it was sent: a press whose release went to a
// window that closed in between (a hint that took the click) leaves a button "held" there.
bool pointerButtonHeld();

} // namespace platform
