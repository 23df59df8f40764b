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

// The place, counted from 0, that a tile dragged to this column of the bar lands on: the slot
// whose caption span holds the column, the first or last slot beyond either end.
int tileSlotAt(int x, int tileCount, int tileStep);
// Where tile `index` stands while tile `from` is shown at place `to`: the tiles between the
// two places make room by one place, the others keep theirs.
int slotDuringMove(int index, int from, int to);

// The left edges the wheel may shift a bar of this width to: a bar wider than the screen
// from its right end on the screen's right edge to its left end on the left edge; a bar
// that fits has only its centred place.
struct ShiftRange {
    int lowest;
    int highest;
    int clamp(int left) const;
};
ShiftRange wheelShiftRange(int screenWidth, int panelWidth);

} // namespace panel
