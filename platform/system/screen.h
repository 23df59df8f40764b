#pragma once

#include <QPoint>

namespace platform {

// The width of the primary screen.
int screenWidth();
// The top of the virtual desktop: the smallest top of all screens (negative when a monitor
// reaches above the primary one).
int desktopTop();
// The pointer in screen coordinates.
QPoint cursorPos();

} // namespace platform
