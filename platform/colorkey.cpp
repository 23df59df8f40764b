#include "platform/colorkey.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>

namespace platform {

QImage renderWindowContent(QWidget* window, const QColor& background)
{
    // Rendering the window itself would clip to the mask it has now, which must not limit
    // the new one; so the background is filled here and the children drawn bottom to top.
    QImage content(window->size(), QImage::Format_RGB32);
    content.fill(background);
    QPainter painter(&content);
    for (QObject* object : window->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || child->isHidden())
            continue;
        child->render(&painter, child->pos(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return content;
}

QRegion colorKeyShape(const QImage& content, const QColor& key)
{
    const QImage outside = content.createMaskFromColor(key.rgb(), Qt::MaskInColor);
    return QRegion(QBitmap::fromImage(outside));
}

void applyColorKey(QWidget* window, const QColor& key)
{
    const QRegion shape = colorKeyShape(renderWindowContent(window, key), key);
    if (shape != window->mask())
        window->setMask(shape);
}

} // namespace platform
