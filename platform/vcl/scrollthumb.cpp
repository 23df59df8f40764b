/*
 * Turns a scroll position into the thumb's pixels on the track and a dragged thumb back into a
 * position. Both directions share thumbLength and dragEnd, so they agree on travel and steps. For
 * 0 to 99 with page size 10 on a track of 200, the thumb is 20 long and travels 180 over 90 steps:
 * position 45 starts at pixel 90.
 */
#include "platform/vcl/scrollthumb.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// a * b / c rounded to the nearest whole number, without overflow.
int scaled(int a, int b, int c)
{
    const std::int64_t product = std::int64_t(a) * b;
    // Halves round up for a product not below zero: 7 * 1 / 2 gives (14 + 2) / 4 = 4.
    return int((2 * product + c) / (2 * std::int64_t(c)));
}

int thumbLength(const ScrollRange& range, int track, int minimumLength)
{
    const int span = range.max - range.min + 1;
    int length = minimumLength;
    if (range.pageSize > 0 && span > 0)
        length = std::max(minimumLength, scaled(track, range.pageSize, span));
    return std::clamp(length, 0, std::max(track, 0));
}

} // namespace

int ScrollRange::dragEnd() const
{
    const int end = pageSize > 0 ? max - pageSize + 1 : max;
    return std::max(min, end);
}

ThumbSpan thumbSpan(const ScrollRange& range, int position, int track, int minimumLength)
{
    const int length = thumbLength(range, track, minimumLength);
    const int travel = std::max(track, 0) - length;
    const int steps = range.dragEnd() - range.min;
    // Also keeps the divisor below above zero.
    if (travel <= 0 || steps <= 0)
        return {0, length};
    const int offset = std::clamp(position, range.min, range.dragEnd()) - range.min;
    return {scaled(travel, offset, steps), length};
}

int positionAtThumb(const ScrollRange& range, int thumbStart, int track, int minimumLength)
{
    const int travel = std::max(track, 0) - thumbLength(range, track, minimumLength);
    const int steps = range.dragEnd() - range.min;
    if (travel <= 0 || steps <= 0)
        return range.min;
    return range.min + scaled(std::clamp(thumbStart, 0, travel), steps, travel);
}

} // namespace platform
