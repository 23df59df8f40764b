#include "platform/vcl/colorkey.h"

#include <QBitmap>
#include <QPainter>
#include <QTimer>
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

void ColorKeyShape::setKey(const QColor& key)
{
    m_key = key;
    m_hasKey = true;
    schedule();
}

void ColorKeyShape::schedule()
{
    if (!m_hasKey || m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, &m_window, [this] { flush(); });
}

void ColorKeyShape::flush()
{
    if (m_pending)
        updateNow();
}

void ColorKeyShape::updateNow()
{
    m_pending = false;
    if (m_hasKey)
        applyColorKey(&m_window, m_key);
}

} // namespace platform
