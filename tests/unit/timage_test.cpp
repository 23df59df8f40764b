// A stretched picture is drawn in strips: the strips must add up to the picture drawn whole,
// with no seam, gap or overlap. Each strip starts its own run of the filter's fixed-point
// steps, which may round one level differently.

#include "platform/vcl/timage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

QImage gradientPicture()
{
    // Every pixel differs from its neighbours, so a misplaced or doubled seam shows.
    QImage picture(22, 63, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 11, y * 4, (x * y) % 256, 128 + x * 5));
    return picture;
}

TEST(TImageTest, StretchedPictureInStripsEqualsThePictureDrawnWhole)
{
    const QImage picture = gradientPicture();
    for (const QSize size : {QSize(60, 61), QSize(537, 61), QSize(2660, 61), QSize(300, 7)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QWidget window;
        platform::TImage image(&window);
        image.setGeometry(QRect(QPoint(0, 0), size));
        image.setStretch(true);
        image.setPicture(picture);

        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::black);
        image.render(&drawn);

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
        painter.end();
        int worst = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                worst =
                    std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, 1);
    }
}

} // namespace
