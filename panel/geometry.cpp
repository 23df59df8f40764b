#include "panel/geometry.h"

#include "panel/design.h"

namespace panel {

int centeredLeft(int screenWidth, int windowWidth)
{
    const int twice = screenWidth - windowWidth;
    // Floor division, so that a negative half pixel rounds the same way as a positive one.
    return twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
}

bool HotZone::contains(QPoint pointer) const
{
    return pointer.y() < kHotZoneRows && pointer.x() > leftBound && pointer.x() < rightBound;
}

HotZone hotZone(int screenWidth, int panelWidth)
{
    const int left = centeredLeft(screenWidth, panelWidth);
    return HotZone{left, left + panelWidth};
}

int tileLeft(int index, int tileStep)
{
    return kFirstTileLeft + index * tileStep;
}

int captionLeft(int index, int tileStep)
{
    return kFirstCaptionLeft + index * tileStep;
}

int panelWidth(int tileCount, int tileStep)
{
    return kDesignWidth + tileCount * tileStep;
}

} // namespace panel
