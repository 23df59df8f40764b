/*
 * Runs the bar's start-up on different data files and checks the state it leaves. The steps go in
 * a fixed order: the hover reveal is switched on, the skin is read, the bar is centred at
 * HiddenTop, the options are applied and the tiles are built from the links. The first step that
 * fails ends the run with one recorded error, so each failure test checks both what earlier steps
 * did and what later ones left at the design values.
 */
#include "panel/geometry.h"
#include "panelfixture.h"
#include "platform/system/screen.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/ttimer.h"

#include <QAction>

namespace {

using panel::HiddenTop;

class Startup : public PanelFixture {};

TEST_F(Startup, BuildsOneTilePerLinkCentredAtHiddenTop)
{
    file("links.dat", "/tmp\r\n/etc/passwd\r\n/no/such/file\r\n");
    // A line break and a tab part the numbers as well as a blank does. They are opacity, hold time
    // and response time.
    file("option.cfg", "200\n2500\t600");
    const panel::TForm1& bar = start();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(bar.DataDir, data.path());
    // 176 for the bar without tiles plus 3 steps of 50. Centring must use this final width, not
    // the design one.
    EXPECT_EQ(bar.width(), 326);
    EXPECT_EQ(bar.x(), panel::centeredLeft(platform::screenWidth(), 326));
    EXPECT_EQ(bar.y(), HiddenTop);
    ASSERT_EQ(bar.TileCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.TileImages[i]->geometry(), QRect(117 + 50 * i, 11, 40, 40));
        EXPECT_EQ(bar.TileImages[i]->tag, i);
        EXPECT_EQ(bar.TileLabels[i]->pos(), QPoint(110 + 50 * i, 46));
    }
    EXPECT_EQ(bar.LinkPaths[1], QByteArray("/etc/passwd"));
    EXPECT_EQ(bar.TileImages[1]->hint(), QStringLiteral("passwd"));
    // Captions are padded to 13 characters, with the odd blank on the left: 4 + 6 + 3 here.
    EXPECT_EQ(bar.TileLabels[1]->text(), QStringLiteral("    passwd   "));
    EXPECT_TRUE(bar.TileImages[2]->picture().isNull()); // a missing file has no icon
    EXPECT_EQ(bar.Image13->x(), 271);
    // Both switch pictures share one place, and only the one matching the reveal's state is
    // visible.
    EXPECT_EQ(bar.Image22->x(), 261);
    EXPECT_EQ(bar.Image3->x(), 261);
    EXPECT_EQ(bar.Image12->width(), 210);
    EXPECT_TRUE(bar.Image11->isVisibleTo(&bar));
    EXPECT_EQ(bar.Image11->pos(), QPoint(109, 1));
    // Hover reveal on, settings applied.
    EXPECT_TRUE(bar.Image22->isVisibleTo(&bar));
    EXPECT_FALSE(bar.Image3->isVisibleTo(&bar));
    // The menu item names what a click would do, "Turn off", so this text means the reveal is on.
    EXPECT_EQ(bar.X1->text(), QStringLiteral("Выключить"));
    EXPECT_TRUE(bar.Timer2->enabled());
    EXPECT_EQ(bar.Timer1->interval(), 2500u);
    EXPECT_EQ(bar.Timer2->interval(), 600u);
    EXPECT_TRUE(bar.AlphaBlend());
    EXPECT_EQ(bar.AlphaBlendValue(), 200);
}

TEST_F(Startup, MissingLinksFileStopsAtTheLastStep)
{
    remove("links.dat");
    // 254 is the highest opacity that still blends; from 255 up blending is off.
    file("option.cfg", "254 1000 300");
    const panel::TForm1& bar = start();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                                      .arg(path("links.dat"))});
    EXPECT_EQ(bar.width(), 176);
    EXPECT_EQ(bar.y(), HiddenTop);
    EXPECT_EQ(bar.TileCount, 0);
    // With no tile to mark, the frame stays hidden.
    EXPECT_FALSE(bar.Image11->isVisibleTo(&bar));
    EXPECT_EQ(bar.Timer1->interval(), 1000u);
    EXPECT_EQ(bar.AlphaBlendValue(), 254);
}

TEST_F(Startup, MissingOptionsKeepTheDesignValues)
{
    remove("option.cfg");
    // A valid link, so that the count of 0 below shows the links step was not reached.
    file("links.dat", "/tmp\r\n");
    const panel::TForm1& bar = start();
    EXPECT_EQ(errors, QStringList{QStringLiteral("File not found.")});
    EXPECT_EQ(bar.y(), HiddenTop); // centred before the settings step
    EXPECT_FALSE(bar.AlphaBlend());
    EXPECT_EQ(bar.Timer1->interval(), 3000u);
    EXPECT_EQ(bar.Timer2->interval(), 400u);
    EXPECT_EQ(bar.TileCount, 0);
}

TEST_F(Startup, OptionEdgeCases)
{
    struct Case {
        QByteArray content;
        bool alphaBlend;
        int alphaValue;
        unsigned holdTime, responseTime;
    };
    // Numbers missing at the end count as 0. Blending is on for a first number below 255, compared
    // as a signed value: 256 turns it off although its low byte is 0, and -1 turns it on with low
    // byte 255.
    const Case cases[] = {
        {"255", false, 255, 0, 0},
        {"", true, 0, 0, 0},
        {"256 1 2", false, 255, 1, 2},
        {"511 1 2", false, 255, 1, 2},
        {"-1 -1 5", true, 255, 4294967295u, 5}, // the low byte; timers take the bits unsigned
        {"200  400", true, 200, 400, 0},        // an empty middle field shifts the values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        file("option.cfg", c.content);
        const panel::TForm1& bar = start();
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(bar.AlphaBlend(), c.alphaBlend);
        // The opacity matters only while blending, so the value in the other rows is not compared.
        if (c.alphaBlend) {
            EXPECT_EQ(bar.AlphaBlendValue(), c.alphaValue);
        }
        EXPECT_EQ(bar.Timer1->interval(), c.holdTime);
        EXPECT_EQ(bar.Timer2->interval(), c.responseTime);
        // An interval of 0 keeps the timer from running.
        EXPECT_EQ(bar.Timer1->isRunning(), c.holdTime != 0);
    }
}

TEST_F(Startup, BadOptionValueAppliesNothing)
{
    // The bad word is the sixth value, after the three checked here. They still do not apply,
    // because the whole file is read before any value is used.
    file("option.cfg", "100 2000 300 4 5 six");
    file("links.dat", "/tmp\r\n");
    const panel::TForm1& bar = start();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Invalid numeric input.")});
    EXPECT_FALSE(bar.AlphaBlend());
    EXPECT_EQ(bar.Timer1->interval(), 3000u);
    EXPECT_EQ(bar.TileCount, 0);
}

TEST_F(Startup, FailureBeforeCentringLeavesTheDesignPosition)
{
    remove("skin.dat");
    const panel::TForm1& bar = start();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Cannot open file \"%1\"").arg(path("skin.dat"))));
    EXPECT_EQ(bar.pos(), QPoint(319, 613));
    EXPECT_EQ(bar.width(), 176);
    // The hover reveal was switched on before the failing step.
    EXPECT_EQ(bar.X1->text(), QStringLiteral("Выключить"));
    // Even the default font name is not filled in, as the layout step comes after reading
    // skin.dat.
    EXPECT_TRUE(bar.layoutSettings.CaptionFontName.isEmpty());
}

// The bar has room for 51 tiles. The last 9 of the 60 links get none, but start-up must not write
// the shortened list back, or the user would lose them.
TEST_F(Startup, MoreLinksThanTilesKeepsTheFile)
{
    QByteArray lines;
    for (int i = 0; i < 60; ++i)
        lines += "/tmp/link" + QByteArray::number(i) + "\r\n";
    file("links.dat", lines);
    const panel::TForm1& bar = start();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(bar.TileCount, 51);
    EXPECT_EQ(bar.width(), 176 + 51 * 50);
    EXPECT_EQ(testsupport::readFile(path("links.dat")), lines);
}

// A blank line still takes a tile, so a tile's index stays equal to its line in the file. Its
// empty name is padded to 13 blanks.
TEST_F(Startup, EmptyLinesKeepTheNumbering)
{
    file("links.dat", "/a\r\n\r\n/c\r\n");
    const panel::TForm1& bar = start();
    ASSERT_EQ(bar.TileCount, 3);
    EXPECT_EQ(bar.LinkPaths[2], QByteArray("/c"));
    EXPECT_EQ(bar.TileLabels[1]->text(), QString(13, u' '));
}

} // namespace
