/*
 * Compares the pixels compiled into the program with the PNG resources of the same names, decoded
 * by Qt. The first test walks the whole table of compiled pictures; the second asks for pictures
 * by name and checks where their bytes come from. Both call initResources before they read any
 * picture path.
 */
#include "platform/vcl/designpixels.h"
#include "platform/vcl/resources.h"

#include <QImageReader>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Gives a null image when the file is missing or cannot be decoded.
QImage decoded(const QString& path)
{
    QImageReader reader(path, "png");
    return reader.read();
}

} // namespace

// The compiled-in pixels must be the pictures exactly as the PNGs decode, at both ratios.
TEST(DesignPixels, EveryReadyPictureIsItsPngAsDecoded)
{
    platform::initResources();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(platform::designPixels().empty());
    for (const platform::DesignPixels& ready : platform::designPixels()) {
        const QString file = QStringLiteral(":/pictures/%1%2.png")
                                 .arg(QLatin1String(ready.name),
                                      ready.ratio == 2 ? QStringLiteral("@2x") : QString());
        const QImage png = decoded(file);
        ASSERT_FALSE(png.isNull()) << qPrintable(file);
        // This image only refers to the compiled bytes and copies nothing. Rows are width * 4
        // bytes long, with no padding between them.
        const QImage compiled(reinterpret_cast<const uchar*>(ready.pixels), ready.width,
                              ready.height, ready.width * 4, QImage::Format_ARGB32);
        EXPECT_EQ(compiled, png) << qPrintable(file);
        EXPECT_EQ(png.format(), QImage::Format_ARGB32) << qPrintable(file);
    }
}

// The bar's pictures come from the program's pixels, not from a decode; the others are still
// read from their PNGs.
TEST(DesignPixels, DesignPictureTakesTheReadyPixelsWhereThereAreSome)
{
    platform::initResources();
    for (const char* name : {"bar-left", "bar-middle", "bar-right", "highlight", "switch-on",
                             "switch-off", "trellane"}) {
        const auto ready =
            std::find_if(platform::designPixels().begin(), platform::designPixels().end(),
                         [&](const platform::DesignPixels& p) {
                             // The names are C strings, so they need strcmp; == would compare
                             // addresses.
                             return p.ratio == 1 && !std::strcmp(p.name, name);
                         });
        ASSERT_NE(ready, platform::designPixels().end()) << name;
        const QImage picture = platform::designPicture(name);
        // The same address, not merely equal pixels, proves that nothing was decoded or copied.
        // constBits is used because bits could detach the image and give another address.
        EXPECT_EQ(picture.constBits(), reinterpret_cast<const uchar*>(ready->pixels)) << name;
        EXPECT_EQ(picture, decoded(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name))))
            << name;
    }
    const QImage settings = platform::designPicture("settings-background");
    EXPECT_EQ(settings, decoded(QStringLiteral(":/pictures/settings-background.png")));
}
