#pragma once

#include <QPoint>

namespace panel {

// The left edge that centres a window of this width on the screen. A half pixel (screen and
// window widths of different parity) rounds down; the hot zone rounds the same way.
int centeredLeft(int screenWidth, int windowWidth);

// The hot zone spans the columns strictly between the two bounds, on the rows above 2.
struct HotZone {
    int leftBound;
    int rightBound;
    bool contains(QPoint pointer) const;
};
HotZone hotZone(int screenWidth, int panelWidth);

// Where tile i and its caption stand, and how wide the bar is with n tiles.
int tileLeft(int index, int tileStep);
int captionLeft(int index, int tileStep);
int panelWidth(int tileCount, int tileStep);

} // namespace panel
