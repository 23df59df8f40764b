#include "panel/design.h"
#include "panel/geometry.h"
#include "platform/system/screen.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenLayout;

// A bar of the design's width, hidden and centred, on monitors laid out in several ways; the
// hot zone's rows and columns follow the primary monitor too.
TEST(ScreenLayout, TheBarLivesOnThePrimaryMonitor)
{
    struct Case {
        const char* name;
        QRect primary;
        QList<QRect> others;
        int desktopTop;
        QPoint hiddenBar; // root coordinates of the hidden, centred bar
        QPoint edge;      // a root point on the primary's top row above the bar's middle
    };
    const Case cases[] = {
        {"alone", {0, 0, 1280, 1024}, {}, 0, {552, -55}, {640, 0}},
        {"right of another", {1024, 0, 1280, 1024}, {{0, 0, 1024, 768}}, 0, {1576, -55}, {1664, 0}},
        {"left of another", {0, 0, 1280, 1024}, {{1280, 0, 1024, 768}}, 0, {552, -55}, {640, 0}},
        {"below another", {0, 768, 1280, 1024}, {{0, 0, 1024, 768}}, -768, {552, 713}, {640, 768}},
        {"30 rows lower",
         {1024, 30, 1280, 1024},
         {{0, 0, 1024, 768}},
         -30,
         {1576, -25},
         {1664, 30}},
        {"above another", {0, 0, 1280, 1024}, {{0, 1024, 1280, 1024}}, 0, {552, -55}, {640, 0}},
        {"right of and below",
         {1920, 1080, 800, 600},
         {{0, 0, 1920, 1080}},
         -1080,
         {2232, 1025},
         {2320, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenLayout layout{c.primary, c.others};
        layout.screens.append(c.primary);
        EXPECT_EQ(layout.width(), c.primary.width());
        EXPECT_EQ(layout.desktopTop(), c.desktopTop);
        const QPoint bar(panel::centeredLeft(layout.width(), panel::kDesignWidth),
                         panel::HiddenTop);
        EXPECT_EQ(layout.toRoot(bar), c.hiddenBar);
        EXPECT_EQ(layout.fromRoot(layout.toRoot(bar)), bar);
        const panel::HotZone zone = panel::hotZone(layout.width(), panel::kDesignWidth);
        EXPECT_TRUE(zone.contains(layout.fromRoot(c.edge)));
        EXPECT_TRUE(zone.contains(layout.fromRoot(c.edge - QPoint(0, 1000)))) << "above it";
        EXPECT_FALSE(zone.contains(layout.fromRoot(c.edge + QPoint(0, 2)))) << "third row";
        EXPECT_FALSE(zone.contains(layout.fromRoot(c.edge - QPoint(88, 0)))) << "left bound";
    }
}

} // namespace
