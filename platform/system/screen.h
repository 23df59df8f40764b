#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace platform {

// Where the monitors lie in the X screen, and the bar's coordinates on it. The bar's
// coordinates have their origin at the primary monitor's top-left corner, wherever that
// monitor lies among the others; only here do they meet the X root window's.
struct ScreenLayout {
    QRect primary;        // in root coordinates
    QList<QRect> screens; // every monitor, the primary among them

    // The primary monitor's width.
    int width() const { return primary.width(); }
    // The highest top of all monitors (negative when one reaches above the primary).
    int desktopTop() const;
    QPoint toRoot(QPoint point) const { return point + primary.topLeft(); }
    QPoint fromRoot(QPoint root) const { return root - primary.topLeft(); }
};

// The monitors as they are now. Without any, a single empty one at the origin.
ScreenLayout screenLayout();

int screenWidth();
int desktopTop();
// The pointer.
QPoint cursorPos();

} // namespace platform
