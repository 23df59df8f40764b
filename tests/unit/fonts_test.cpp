#include "platform/vcl/fonts.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A size is in points when positive, a height in pixels when negative, and the application
// font's size when 0; whatever the font had before does not matter.
TEST(Fonts, SizeFollowsTheClassLibraryRule)
{
    constexpr int most = std::numeric_limits<int>::max();
    const QFont standard = QGuiApplication::font();
    struct Case {
        int size;
        int points; // -1: set in pixels
        int pixels; // -1: set in points
    };
    const Case cases[] = {
        {7, 7, -1},
        {1, 1, -1},
        {-1, -1, 1},
        {-12, -1, 12},
        {most, most, -1},
        {-most, -1, most},
        {std::numeric_limits<int>::min(), -1, most},
        {0, standard.pointSize(), standard.pixelSize()},
    };
    for (const QFont& before : {QFont(QStringLiteral("DejaVu Serif"), 20), [] {
                                    QFont font(QStringLiteral("DejaVu Sans"));
                                    font.setPixelSize(30);
                                    return font;
                                }()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.size);
            QFont font = before;
            platform::setFontSize(font, c.size);
            EXPECT_EQ(font.pointSize(), c.points);
            EXPECT_EQ(font.pixelSize(), c.pixels);
            EXPECT_EQ(font.family(), before.family());
        }
    }
}

} // namespace
