#include "platform/vcl/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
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

// The fonts the windows name are drawn with their Debian stand-ins; a name that is installed,
// as a skin may give, is used as it is and at its own width.
TEST(Fonts, DesignedNamesGetTheirStandIns)
{
    platform::mapDesignedFonts();
    struct Case {
        const char* name;
        const char* drawn;
        int stretch;
    };
    const Case cases[] = {
        {"MS Serif", "FreeSans", 90},
        {"ms serif", "FreeSans", 90},
        {"MS Sans Serif", "Liberation Sans", 100},
        {"Times New Roman", "Liberation Serif", 100},
        {"Calibri", "Carlito", 100},
        {"FreeSerif", "FreeSerif", 100},
        {"DejaVu Sans", "DejaVu Sans", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setStretch(75);
        platform::setFontName(font, QString::fromLatin1(c.name));
        platform::setFontSize(font, 7);
        EXPECT_EQ(font.family(), QString::fromLatin1(c.name));
        EXPECT_EQ(font.stretch(), c.stretch);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.drawn));
    }
}

// Where a designed font is missing, text names its stand-in outright once the font database
// is loaded, so that Qt does not sort every font for fallbacks of a name it cannot find. The
// font drawn is the same as through the substitution, at the same size and width.
TEST(Fonts, AMissingDesignedFontIsNamedByItsStandIn)
{
    platform::mapDesignedFonts();
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"MS Serif", "ms serif", "MS Sans Serif", "Times New Roman", "Calibri",
                             "DejaVu Sans", "No Such Font"}) {
        SCOPED_TRACE(name);
        QFont font;
        platform::setFontName(font, QString::fromLatin1(name));
        platform::setFontSize(font, 7);
        QFont named = font;
        const bool renamed = platform::useInstalledFamily(named);
        EXPECT_EQ(QFontInfo(named).family(), QFontInfo(font).family());
        EXPECT_EQ(named.stretch(), font.stretch());
        EXPECT_EQ(named.pointSize(), font.pointSize());
        const bool designed = !QFont::substitutes(QString::fromLatin1(name)).isEmpty();
        const bool missing = !installed.contains(QString::fromLatin1(name), Qt::CaseInsensitive);
        EXPECT_EQ(renamed, designed && missing);
        EXPECT_EQ(named.family() == font.family(), !renamed);
    }
}

} // namespace
