#include "platform/vcl/scrollthumb.h"

#include <gtest/gtest.h>

namespace {

using platform::positionAtThumb;
using platform::ScrollRange;
using platform::thumbSpan;

// The volume slider: 0..255 with a page of 30 on a track of 43 pixels.
constexpr ScrollRange kVolume{0, 255, 30};
constexpr int kTrack = 43;

TEST(ScrollThumb, SizedFromThePageAndEndingItsTravelAtTheLastFullPage)
{
    struct Case {
        ScrollRange range;
        int position, track;
        int start, length;
    };
    const Case cases[] = {
        {kVolume, 0, kTrack, 0, 8},    // 43 × 30 / 256 is 5: the minimum of 8
        {kVolume, 100, kTrack, 15, 8}, // 35 × 100 / 226 = 15.5
        {kVolume, 113, kTrack, 18, 8}, // half way
        {kVolume, 225, kTrack, 35, 8}, {kVolume, 226, kTrack, 35, 8}, // at the end of the track
        {kVolume, 255, kTrack, 35, 8},                                // and there up to the maximum
        {kVolume, -5, kTrack, 0, 8},                                  // out of range: clamped
        {kVolume, 100, 512, 200, 60},  // a long track: the page's share, 512 × 30 / 256
        {{0, 99, 0}, 99, 108, 100, 8}, // no page: the whole range across the travel
        {{0, 9, 20}, 5, 100, 0, 100},  // a page larger than the range fills the track
        {{10, 20, 1}, 15, 0, 0, 0},    // no track at all
        {{0, 255, 30}, 255, 5, 0, 5},  // a track shorter than the minimum thumb
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.range.min << ".." << c.range.max << " page " << c.range.pageSize << " at "
                     << c.position << " on " << c.track);
        const auto thumb = thumbSpan(c.range, c.position, c.track);
        EXPECT_EQ(thumb.start, c.start);
        EXPECT_EQ(thumb.length, c.length);
    }
}

TEST(ScrollThumb, ADraggedThumbGivesThePositionDrawnThere)
{
    EXPECT_EQ(kVolume.dragEnd(), 226);
    EXPECT_EQ(positionAtThumb(kVolume, -10, kTrack), 0);
    EXPECT_EQ(positionAtThumb(kVolume, 0, kTrack), 0);
    EXPECT_EQ(positionAtThumb(kVolume, 35, kTrack), 226);
    EXPECT_EQ(positionAtThumb(kVolume, 60, kTrack), 226);
    // Every pixel of the travel gives a position whose thumb is drawn at that pixel.
    for (int pixel = 0; pixel <= 35; ++pixel)
        EXPECT_EQ(thumbSpan(kVolume, positionAtThumb(kVolume, pixel, kTrack), kTrack).start, pixel);
    EXPECT_EQ(positionAtThumb({0, 9, 20}, 3, 100), 0);
}

} // namespace
