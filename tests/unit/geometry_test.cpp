#include "panel/geometry.h"
#include "panel/slide.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace panel;

TEST(Geometry, CenteringAndHotZoneShareTheirRounding)
{
    struct Case {
        int screen, panel, left;
    };
    const Case cases[] = {
        {1280, 176, 552}, {1280, 326, 477}, {1280, 221, 529}, {1279, 176, 551},
        {800, 2726, -963}, {801, 2726, -963}, {800, 2727, -964},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << "/" << c.panel);
        EXPECT_EQ(centeredLeft(c.screen, c.panel), c.left);
        const HotZone zone = hotZone(c.screen, c.panel);
        EXPECT_EQ(zone.leftBound, c.left);
        EXPECT_EQ(zone.rightBound, c.left + c.panel);
    }
}

TEST(Geometry, HotZoneExcludesItsBoundsAndRowsFromTwo)
{
    const HotZone zone = hotZone(1280, 176);
    EXPECT_EQ(zone.leftBound, 552);
    EXPECT_EQ(zone.rightBound, 728);
    const std::pair<QPoint, bool> cases[] = {
        {{552, 0}, false}, {{553, 0}, true}, {{640, 1}, true}, {{727, 1}, true},
        {{728, 0}, false}, {{640, 2}, false}, {{640, -3}, true}, {{640, -1000}, true},
    };
    for (const auto& [pointer, inside] : cases)
        EXPECT_EQ(zone.contains(pointer), inside) << pointer.x() << "," << pointer.y();
}

TEST(Geometry, TilePositions)
{
    EXPECT_EQ(tileLeft(0, 50), 117);
    EXPECT_EQ(tileLeft(2, 50), 217);
    EXPECT_EQ(captionLeft(2, 50), 210);
    EXPECT_EQ(panelWidth(3, 50), 326);
    EXPECT_EQ(panelWidth(2, 60), 296);
}

TEST(Geometry, SlotUnderADraggedTile)
{
    struct Case {
        int x, tiles, step, slot;
    };
    const Case cases[] = {
        {110, 3, 50, 0}, {159, 3, 50, 0},  {160, 3, 50, 1},  {260, 3, 50, 2},
        {109, 3, 50, 0}, {-500, 3, 50, 0}, {2000, 3, 50, 2}, // either end
        {300, 5, 80, 2}, {300, 0, 50, 0},  {300, 4, 0, 0},   // no tiles; a skin without a step
        {60, 3, -50, 1}, {109, 3, -50, 1}, {110, 3, -50, 0}, {-200, 3, -50, 2}, // laid leftwards
    };
    for (const auto& c : cases)
        EXPECT_EQ(tileSlotAt(c.x, c.tiles, c.step), c.slot)
            << c.x << " " << c.tiles << " " << c.step;
}

TEST(Geometry, OrderWhileATileMoves)
{
    // Where tiles 0..4 stand while tile `from` is shown at `to`, as links.dat orders them after.
    struct Case {
        int from, to;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {0, 2, {2, 0, 1, 3, 4}}, {3, 1, {0, 2, 3, 1, 4}}, {4, 0, {1, 2, 3, 4, 0}},
        {0, 4, {4, 0, 1, 2, 3}}, {2, 2, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        std::vector<int> slots;
        for (int i = 0; i < 5; ++i)
            slots.push_back(slotDuringMove(i, c.from, c.to));
        EXPECT_EQ(slots, c.slots) << c.from << " to " << c.to;
    }
}

TEST(Geometry, TheWheelShiftsOnlyABarWiderThanTheScreen)
{
    struct Case {
        int screen, panel, lowest, highest;
    };
    const Case cases[] = {
        {1280, 176, 552, 552}, // fits: only its centred place
        {1280, 1280, 0, 0},    // just fits
        {1280, 1281, -1, 0},   // one column too wide
        {1280, 1676, -396, 0}, // 30 links: from the right end on the right edge to the left
        {800, 2726, -1926, 0}, // 51 links on a small screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << "/" << c.panel);
        const ShiftRange range = wheelShiftRange(c.screen, c.panel);
        EXPECT_EQ(range.lowest, c.lowest);
        EXPECT_EQ(range.highest, c.highest);
        EXPECT_LE(range.lowest, centeredLeft(c.screen, c.panel));
        EXPECT_GE(range.highest, centeredLeft(c.screen, c.panel));
    }
    const ShiftRange range = wheelShiftRange(1280, 1676);
    EXPECT_EQ(range.clamp(-1000), -396);
    EXPECT_EQ(range.clamp(-198), -198);
    EXPECT_EQ(range.clamp(40), 0);
}

// Records every step a slide makes.
class RecordingSlide : public SlideTarget {
public:
    explicit RecordingSlide(int top) : m_top(top) {}
    int top() const override { return m_top; }
    void setTop(int top) override
    {
        m_top = top;
        tops.push_back(top);
    }
    void pause(std::chrono::milliseconds duration) override { pauses.push_back(duration.count()); }

    std::vector<int> tops;
    std::vector<long> pauses;

private:
    int m_top;
};

TEST(Slide, DownAndUpFromHiddenTop)
{
    RecordingSlide down(HiddenTop);
    slideDown(down, [] { return 0; });
    EXPECT_EQ(down.top(), 0);
    EXPECT_EQ(down.tops, (std::vector<int>{-55, -54, -52, -49, -45, -40, -34, -27, -19, -10, 0}));
    EXPECT_EQ(down.pauses, std::vector<long>(46, 15));

    RecordingSlide up(0);
    slideUp(up, HiddenTop);
    EXPECT_EQ(up.top(), HiddenTop);
    EXPECT_EQ(up.tops.size(), 11u);
    EXPECT_EQ(up.pauses, std::vector<long>(46, 20));
}

TEST(Slide, DesktopAboveThePrimaryScreen)
{
    struct Case {
        int desktopTop;
        int shownAt;
    };
    // The last step can carry the bar past the desktop's top; the slide up still lands on -55.
    const Case cases[] = {{0, 0}, {-30, -27}, {-54, -54}, {-55, -55}, {-200, -55}, {10, 11}};
    for (const auto& c : cases) {
        RecordingSlide slide(HiddenTop);
        slideDown(slide, [&] { return c.desktopTop; });
        EXPECT_EQ(slide.top(), c.shownAt) << c.desktopTop;
        slideUp(slide, HiddenTop);
        EXPECT_EQ(slide.top(), HiddenTop) << c.desktopTop;
    }
    // From the design position a failed start leaves, the bar stops at the hidden position
    // instead of leaving the screen altogether.
    RecordingSlide fromDesign(613);
    slideUp(fromDesign, HiddenTop);
    EXPECT_EQ(fromDesign.top(), HiddenTop);

    RecordingSlide still(HiddenTop);
    slideDown(still, [] { return -55; });
    EXPECT_TRUE(still.pauses.empty()); // nothing to do: not even a pause
    slideUp(still, HiddenTop);
    EXPECT_TRUE(still.pauses.empty());
}

} // namespace
