#pragma once

class QWidget;

namespace platform {

// Keeps a top-level window off the taskbar and the pager. Window managers drop this state
// when a window is withdrawn, so it is set again before every show.
void keepOffTaskbar(QWidget* window);

// Brings a window in front of the other ordinary windows without moving it, without
// activating it and without making it stay on top.
void bringToFront(QWidget* window);

} // namespace platform
