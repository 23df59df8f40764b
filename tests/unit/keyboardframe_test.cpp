#include "panel/keyboardframe.h"
#include "store/hotkey.h"

#include <gtest/gtest.h>

#include <QKeySequence>

namespace {

using namespace panel;

TEST(KeyboardFrame, WalksTheTilesThenTheSwitchAndStopsAtTheEnds)
{
    struct Case {
        int place;
        FrameMove move;
        int tiles;
        int expected;
    };
    const Case cases[] = {
        {0, FrameMove::Next, 3, 1},     {2, FrameMove::Next, 3, 3}, // the switch follows
        {3, FrameMove::Next, 3, 3},     {0, FrameMove::Previous, 3, 0},
        {3, FrameMove::Previous, 3, 2}, {2, FrameMove::First, 3, 0},
        {0, FrameMove::Last, 3, 3},     {0, FrameMove::Next, 0, 0}, // no tiles: only the switch
        {0, FrameMove::Last, 0, 0},     {0, FrameMove::Next, 51, 1},
        {50, FrameMove::Next, 51, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << " of " << c.tiles);
        EXPECT_EQ(movedFramePlace(c.place, c.move, c.tiles), c.expected);
    }
}

TEST(KeyboardFrame, ShiftsAWideBarJustEnoughToShowTheFrame)
{
    // A bar 2726 wide on a screen 1280 wide may stand from -1446 to 0.
    const ShiftRange wide = wheelShiftRange(1280, 2726);
    struct Case {
        int left, spanLeft, spanRight, expected;
    };
    const Case cases[] = {
        {-723, 800, 848, -723},   // already on the screen: stays
        {-723, 2100, 2148, -868}, // beyond the right edge: its right end on the edge
        {-723, 109, 157, -109},   // beyond the left edge: its left end on the edge
        {-723, 2670, 2718, -1438},
        {-723, 2700, 2760, -1446}, // past the bar's own end: as far as the wheel goes
        {-723, -20, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spanLeft);
        EXPECT_EQ(leftShowing(c.left, c.spanLeft, c.spanRight, 1280, wide), c.expected);
    }
    // A bar that fits keeps its centred place.
    EXPECT_EQ(leftShowing(552, 109, 157, 1280, wheelShiftRange(1280, 176)), 552);
}

TEST(HotKey, ReadsTheSettingOrTakesSuperAltT)
{
    const QKeyCombination superAltT(Qt::MetaModifier | Qt::AltModifier, Qt::Key_T);
    struct Case {
        const char* value;
        std::optional<QKeyCombination> keys;
        bool problem;
    };
    const Case cases[] = {
        {"", superAltT, false},
        {"  ", superAltT, false},
        {"Super+Alt+T", superAltT, false},
        {"Meta+Alt+T", superAltT, false},
        {"super+alt+t", superAltT, false},
        {"Ctrl+Shift+F12", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F12),
         false},
        {"none", std::nullopt, false},
        {"None", std::nullopt, false},
        {"Ctrl+A, Ctrl+B", std::nullopt, true},
        {"Ctrl+Alt+Nothing", std::nullopt, true},
        {"Ctrl+", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const store::HotKey hotKey = store::parseHotKey(QString::fromLatin1(c.value));
        EXPECT_EQ(hotKey.keys, c.keys);
        EXPECT_EQ(!hotKey.problem.isEmpty(), c.problem) << hotKey.problem.toStdString();
    }
}

} // namespace
