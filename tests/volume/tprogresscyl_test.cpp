/*
 * Checks a progress bar's position handling and its painted pixels. The drawing cases call
 * render(), which paints a fresh bar into an image, and then probe single pixels with isRed() and
 * brightness(). Their coordinates are fixed numbers for a 63 x 12 bar with a two-pixel frame, so
 * changing either moves them.
 */
#include "platform/vcl/tprogresscyl.h"

#include <QImage>

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace {

using platform::TProgressCyl;

TEST(TProgressCyl, PositionStaysWithinTheRange)
{
    TProgressCyl bar(nullptr);
    bar.setRange(0, 255);
    const struct {
        int set;
        int shown;
    } cases[] = {{100, 100}, {-1, 0}, {256, 255}, {255, 255}, {0, 0}};
    for (const auto& c : cases) {
        bar.setPosition(c.set);
        EXPECT_EQ(bar.position(), c.shown) << c.set;
    }
    bar.setRange(0, 50); // narrowing the range pulls the position in
    EXPECT_EQ(bar.position(), 0);
    bar.setPosition(200);
    EXPECT_EQ(bar.position(), 50);
    // A maximum below the minimum is raised to it, so the range becomes 10..10 and the position
    // drops from 50 to 10.
    bar.setRange(10, 5);
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_EQ(bar.position(), 10);
}

// The panel's display: 63 x 12, levels 0..255.
QImage render(int position, Qt::Orientation orientation = Qt::Horizontal, QSize size = {63, 12})
{
    TProgressCyl bar(nullptr);
    bar.setRange(0, 255);
    bar.setOrientation(orientation);
    bar.setPosition(position);
    bar.resize(size);
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels. Blue is neither red nor black, so a pixel left
    // unpainted cannot pass for the filled part or its edge.
    image.fill(Qt::blue);
    bar.render(&image);
    return image;
}

bool isRed(QColor c)
{
    return c.red() > 100 && c.red() > 2 * c.green() && c.green() == c.blue();
}

int brightness(QColor c)
{
    return c.red() + c.green() + c.blue();
}

TEST(TProgressCyl, FillsFromTheMinimumEndUpToThePosition)
{
    // The filled width is position * 59 / 255 rounded down: 128 gives 29, so columns 0 to 28 are
    // filled and 28 is the black edge. At 255 the fill ends at column 58, where no edge line is
    // expected.
    const struct {
        int position;
        int firstUnfilledColumn; // of the 59 columns inside the border, none when all are red
    } cases[] = {{0, 0}, {128, 29}, {255, 59}};
    for (const auto& c : cases) {
        const QImage image = render(c.position);
        for (int column = 0; column < 59; ++column) {
            const bool red = isRed(image.pixelColor(2 + column, 8));
            // The edge of the filled part is a black line.
            if (column == c.firstUnfilledColumn - 1 && column < 58)
                EXPECT_EQ(image.pixelColor(2 + column, 8), QColor(Qt::black)) << c.position;
            else
                EXPECT_EQ(red, column < c.firstUnfilledColumn)
                    << c.position << " column " << column;
        }
    }
    // A vertical bar has its minimum at the bottom: at half range y = 58 is filled and y = 4 is
    // not.
    const QImage vertical = render(128, Qt::Vertical, {12, 63});
    EXPECT_TRUE(isRed(vertical.pixelColor(8, 58)));
    EXPECT_FALSE(isRed(vertical.pixelColor(8, 4)));
}

TEST(TProgressCyl, FrameIsABlackBorderInALoweredBevel)
{
    const QImage image = render(128);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(30, 0), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(62, 11), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(62, 5), QColor(Qt::white));
    for (const QPoint p : {QPoint(1, 1), QPoint(30, 1), QPoint(30, 10), QPoint(61, 5)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
}

// Across the bar the colour must vary like a lit tube: a near-white highlight band inside,
// both edges darker than it, the far edge darkest.
TEST(TProgressCyl, ShadedLikeAGlossyCylinder)
{
    const QImage image = render(255);
    for (int column : {3, 30, 59}) {
        // Rows 2 to 9 lie inside the frame. The strict comparison keeps the topmost of equally
        // bright rows, so an evenly coloured bar leaves this at 2 and fails the check below.
        int brightest = 2;
        for (int row = 2; row <= 9; ++row) {
            if (brightness(image.pixelColor(column, row)) >
                brightness(image.pixelColor(column, brightest)))
                brightest = row;
        }
        const QColor highlight = image.pixelColor(column, brightest);
        EXPECT_GT(brightest, 2);
        EXPECT_LT(brightest, 9);
        EXPECT_GT(highlight.green(), 120) << "no highlight";
        EXPECT_LT(brightness(image.pixelColor(column, 2)), brightness(highlight) - 100);
        EXPECT_LT(brightness(image.pixelColor(column, 9)), brightness(image.pixelColor(column, 2)));
        EXPECT_TRUE(isRed(image.pixelColor(column, 9)));
    }
}

} // namespace
