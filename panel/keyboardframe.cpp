/*
 * Arithmetic for walking the keyboard's frame along the bar and for shifting the bar until the
 * framed place shows.
 */
#include "panel/keyboardframe.h"

#include <algorithm>

namespace panel {

int movedFramePlace(int place, FrameMove move, int tileCount)
{
    // With no tiles the switch is place 0, and every move ends there.
    const int last = std::max(0, tileCount); // the switch
    switch (move) {
    case FrameMove::Previous:
        return std::clamp(place - 1, 0, last);
    case FrameMove::Next:
        return std::clamp(place + 1, 0, last);
    case FrameMove::First:
        return 0;
    case FrameMove::Last:
        break;
    }
    return last;
}

int leftShowing(int left, int spanLeft, int spanRight, int screenWidth, ShiftRange range)
{
    // With left at -200, a span starting at 117 brings the bar to -117.
    if (left + spanLeft < 0)
        left = -spanLeft;
    else if (left + spanRight > screenWidth)
        left = screenWidth - spanRight;
    return range.clamp(left);
}

} // namespace panel
