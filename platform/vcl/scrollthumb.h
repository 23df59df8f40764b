#pragma once

namespace platform {

// A scroll bar's thumb the way the designed platform lays it out. With a page size the thumb
// is as long as the page's share of the range (no shorter than a minimum) and reaches the end
// of the track at the position max - pageSize + 1; the positions past it, which the arrows
// and page clicks still step to, keep it there. Without a page size the thumb has the minimum
// length and travels across the whole range.
struct ScrollRange {
    int min = 0;
    int max = 0;
    int pageSize = 0;

    // The last position that a dragged thumb can reach.
    int dragEnd() const;
};

struct ThumbSpan {
    int start = 0; // from the start of the track
    int length = 0;
};

inline constexpr int kMinimumThumb = 8;

ThumbSpan thumbSpan(const ScrollRange& range, int position, int track,
                    int minimumLength = kMinimumThumb);
// The position of a thumb dragged to start at this pixel of the track.
int positionAtThumb(const ScrollRange& range, int thumbStart, int track,
                    int minimumLength = kMinimumThumb);

} // namespace platform
