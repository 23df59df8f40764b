#include "panel/geometry.h"

#include "panel/design.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

int tileSlotAt(int x, int tileCount, int tileStep)
{
    if (tileCount <= 0 || tileStep == 0)
        return 0;
    // Tile i owns the columns from its caption's left edge on, one step wide; a skin's step
    // may be negative, which lays the row out to the left.
    const std::int64_t offset = std::int64_t(x) - kFirstCaptionLeft;
    const std::int64_t width = std::abs(std::int64_t(tileStep));
    const std::int64_t cells = offset >= 0 ? offset / width : -((-offset + width - 1) / width);
    const std::int64_t slot = tileStep > 0 ? cells : -cells;
    return int(std::clamp<std::int64_t>(slot, 0, tileCount - 1));
}

int slotDuringMove(int index, int from, int to)
{
    if (index == from)
        return to;
    if (from < to && index > from && index <= to)
        return index - 1;
    if (to < from && index >= to && index < from)
        return index + 1;
    return index;
}

int ShiftRange::clamp(int left) const
{
    return std::clamp(left, lowest, highest);
}

ShiftRange wheelShiftRange(int screenWidth, int panelWidth)
{
    const int centred = centeredLeft(screenWidth, panelWidth);
    return ShiftRange{std::min(screenWidth - panelWidth, centred), std::max(0, centred)};
}

} // namespace panel
