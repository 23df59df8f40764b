// A stretched picture is drawn in strips: the strips must add up to the picture drawn whole,
// with no seam, gap or overlap. Each strip starts its own run of the filter's fixed-point
// steps, which may round one level differently.

#include "platform/vcl/timage.h"

#include <QApplication>
#include <QMouseEvent>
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

// A press and release is a click, also after a small movement; past the drag distance it is a
// drag instead, which ends at the release, or when the control is hidden under it.
TEST(TImageTest, MovingPastTheDragDistanceDragsInsteadOfClicking)
{
    const int distance = QApplication::startDragDistance();
    const struct {
        const char* label;
        QPoint moveBy;
        bool hideBeforeRelease;
        const char* expected;
    } cases[] = {
        {"still", {0, 0}, false, "click"},
        {"a small movement", {distance - 1, 0}, false, "move click"},
        {"past the distance", {distance, 0}, false, "start drag{to} end{to}"},
        {"off the control", {0, 100}, false, "start drag{to} end{to}"},
        {"hidden under it", {distance + 5, 0}, true, "start drag{to} end(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget window;
        window.setGeometry(0, 0, 200, 200);
        platform::TImage image(&window);
        image.setGeometry(0, 0, 40, 40);
        QStringList seen;
        image.onClick.handler = [&](QObject*) { seen << QStringLiteral("click"); };
        image.onMouseMove = [&](QObject*, Qt::KeyboardModifiers, int, int) {
            seen << QStringLiteral("move");
        };
        image.onStartDrag = [&](QObject*) { seen << QStringLiteral("start"); };
        const auto point = [](QPoint p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); };
        image.onDragMove = [&](QObject*, QPoint at) { seen << QStringLiteral("drag") + point(at); };
        image.onEndDrag = [&](QObject*, std::optional<QPoint> at) {
            seen << QStringLiteral("end") + (at ? point(*at) : QStringLiteral("(none)"));
        };
        window.show();

        const QPoint from(15, 10);
        const QPoint to = from + c.moveBy;
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, at, image.mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(&image, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        if (to != from)
            send(QEvent::MouseMove, to, Qt::LeftButton);
        if (c.hideBeforeRelease)
            image.hide();
        else
            send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        // Drags report the pointer on the screen.
        EXPECT_EQ(seen.join(u' '),
                  QString::fromLatin1(c.expected)
                      .replace(QStringLiteral("{to}"), point(image.mapToGlobal(to))));
    }
}

} // namespace
