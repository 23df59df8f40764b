/*
 * Stores on the window, as dynamic properties, where its key lies beneath text, and draws text in
 * two ways according to that region. The region and its ratio belong together: renderWindowContent
 * has them found and stored through setKeyBeneathText, and keyBeneathText cuts out one control's
 * share, shifted to the control's corner as drawTextOffKey expects it.
 */
#include "platform/vcl/keytext.h"

#include <QImage>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr char kTextProperty[] = "trellaneDrawsText";
constexpr char kBeneathProperty[] = "trellaneKeyBeneathText";
constexpr char kRatioProperty[] = "trellaneKeyBeneathTextRatio";

// The control's box in the window's device pixels.
QRect deviceBox(const QWidget* control, qreal ratio)
{
    const QPoint corner = control->mapTo(control->window(), QPoint(0, 0));
    // Rounds outwards to whole pixels: at ratio 1.25 a control at x 3, 10 wide, spans 3.75 to
    // 16.25 and gets pixels 3 to 16.
    return QRectF(QPointF(corner) * ratio, QSizeF(control->size()) * ratio).toAlignedRect();
}

QFont aliased(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QImage layer(const QRect& box, qreal ratio, const QFont& font, const QPen& pen,
             const std::function<void(QPainter&)>& paint)
{
    QImage image((QSizeF(box.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(pen);
    // Lets the callback paint in the same coordinates as on the real painter.
    p.translate(-box.topLeft());
    paint(p);
    return image;
}

} // namespace

void markAsText(QWidget* control)
{
    control->setProperty(kTextProperty, true);
}

bool drawsText(const QWidget* control)
{
    return control->property(kTextProperty).toBool();
}

void setKeyBeneathText(QWidget* window, const QRegion& region, qreal ratio)
{
    const QRegion old = window->property(kBeneathProperty).value<QRegion>();
    const qreal oldRatio = window->property(kRatioProperty).toReal();
    // A ratio never stored reads as 0, so the first call gets past this even with an empty region.
    if (old == region && oldRatio == ratio)
        return;
    window->setProperty(kBeneathProperty, region);
    window->setProperty(kRatioProperty, ratio);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // The search also reaches child windows such as dialogs, whose controls look up their own
        // window's properties.
        if (!drawsText(control) || control->window() != window)
            continue;
        const QRect box = deviceBox(control, ratio);
        if (oldRatio != ratio || (old & box) != (region & box))
            control->update();
    }
}

QRegion keyBeneathText(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const qreal ratio = widget->devicePixelRatioF();
    // Pixels counted at another ratio would not line up, so text is blended until the region is
    // stored anew.
    if (window->property(kRatioProperty).toReal() != ratio)
        return {};
    const QRect box = deviceBox(widget, ratio);
    return (window->property(kBeneathProperty).value<QRegion>() & box).translated(-box.topLeft());
}

void drawTextOffKey(QPainter& painter, const QRect& box, qreal ratio, const QRegion& overKey,
                    const std::function<void(QPainter&)>& paint)
{
    const QRect deviceRect(QPoint(0, 0), (QSizeF(box.size()) * ratio).toSize());
    // Keeps the row copy below inside both layers: the share can be 14 pixels wide where 10 * 1.25
    // rounds to 13.
    const QRegion over = overKey & deviceRect;
    if (over.isEmpty()) {
        paint(painter);
        return;
    }
    if (over == QRegion(deviceRect)) {
        painter.save();
        painter.setFont(aliased(painter.font()));
        paint(painter);
        painter.restore();
        return;
    }
    // Partly over the key: the letters are drawn both ways and each pixel taken from the one
    // its backdrop calls for.
    QImage blended = layer(box, ratio, painter.font(), painter.pen(), paint);
    const QImage sharp = layer(box, ratio, aliased(painter.font()), painter.pen(), paint);
    for (const QRect& part : over) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* to = reinterpret_cast<QRgb*>(blended.scanLine(y));
            const auto* from = reinterpret_cast<const QRgb*>(sharp.constScanLine(y));
            // QRect's right edge is inclusive, hence the + 1. Transparent pixels are copied too,
            // which removes the blended edges.
            std::copy(from + part.left(), from + part.right() + 1, to + part.left());
        }
    }
    painter.drawImage(box.topLeft(), blended);
}

} // namespace platform
