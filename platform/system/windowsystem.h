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

// Whether a pointer button is held down now, as the window system knows it. The toolkit's
// own idea of the buttons comes from the events it was sent: a press whose release went to a
// window that closed in between (a hint that took the click) leaves a button "held" there.
bool pointerButtonHeld();

} // namespace platform
