// A colour or a picture kept one step off a window's colour key.

#include "platform/vcl/keysafe.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    QRgb colour;
    QRgb key;
    QRgb drawn;
};

TEST(KeySafeTest, ColourEqualToTheKeyStepsOneTowardsTheMiddle)
{
    const ColourCase cases[] = {
        {0x000000, 0x000000, 0x010101}, // black at midnight
        {0xffffff, 0xffffff, 0xfefefe},
        {0x7f8000, 0x7f8000, 0x807f01}, // each channel on its own side of the middle
        {0x1d222b, 0x1d222b, 0x1e232c},
        {0x000000, 0x292929, 0x000000}, // another key: unchanged
        {0x010101, 0x000000, 0x010101},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(QColor(c.colour).name().toStdString() + " key " +
                     QColor(c.key).name().toStdString());
        EXPECT_EQ(platform::awayFromKey(QColor(c.colour), QColor(c.key)).rgb(),
                  QColor(c.drawn).rgb());
    }
    EXPECT_EQ(platform::awayFromKey(QColor(Qt::black), std::optional<QColor>()), QColor(Qt::black));
    // The colour's opacity stays.
    EXPECT_EQ(platform::awayFromKey(QColor(0, 0, 0, 100), QColor(Qt::black)), QColor(1, 1, 1, 100));
}

TEST(KeySafeTest, PicturePixelsOfTheKeyAtAnyOpacityStepAway)
{
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                        QImage::Format_RGB32, QImage::Format_RGBA8888}) {
        SCOPED_TRACE(format);
        QImage picture(3, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(0, 0, 0, 255)); // the key
        picture.setPixel(1, 0, qRgba(0, 0, 0, 128)); // the key, half see-through
        picture.setPixel(2, 0, qRgba(1, 0, 0, 255)); // near it: left alone
        picture = picture.convertToFormat(format);
        const QImage safe = platform::awayFromKey(picture, QColor(Qt::black));
        EXPECT_EQ(safe.pixelColor(0, 0), QColor(1, 1, 1));
        // Premultiplied, the step may read back as two.
        EXPECT_NE(safe.pixelColor(1, 0).rgb() & RGB_MASK, 0u);
        EXPECT_EQ(safe.pixelColor(1, 0).red(), safe.pixelColor(1, 0).blue());
        EXPECT_EQ(safe.pixelColor(2, 0), QColor(1, 0, 0));
    }
}

TEST(KeySafeTest, PictureWithoutTheKeyIsSharedNotCopied)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30));
    const QImage safe = platform::awayFromKey(picture, QColor(Qt::black));
    EXPECT_EQ(safe.cacheKey(), picture.cacheKey());

    // The safe picture is made again only when the picture or the key changes.
    platform::KeySafePicture cache;
    const qint64 first = cache.get(picture, QColor(10, 20, 30)).cacheKey();
    EXPECT_NE(first, picture.cacheKey());
    EXPECT_EQ(cache.get(picture, QColor(10, 20, 30)).cacheKey(), first);
    EXPECT_EQ(cache.get(picture, QColor(Qt::black)).cacheKey(), picture.cacheKey());
    EXPECT_EQ(cache.get(picture, std::nullopt).cacheKey(), picture.cacheKey());
}

TEST(KeySafeTest, ControlsFindTheKeyOfTheirWindow)
{
    QWidget window;
    QWidget control(&window);
    EXPECT_FALSE(platform::windowKey(&control));
    platform::setWindowKey(&window, QColor(Qt::black));
    EXPECT_EQ(platform::windowKey(&control), QColor(Qt::black));
}

} // namespace
