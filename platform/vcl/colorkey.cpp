#include "platform/vcl/colorkey.h"

#include "platform/system/compositor.h"
#include "platform/system/windowsystem.h"
#include "platform/vcl/keysafe.h"

#include <QBitmap>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace platform {

QImage renderWindowContent(QWidget* window, const QColor& background, qreal ratio)
{
    // Rendering the window itself would clip to the mask it has now, which must not limit
    // the new one; so the background is filled here and the children drawn bottom to top.
    QImage content(window->size() * ratio, QImage::Format_RGB32);
    content.setDevicePixelRatio(ratio);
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

ColorKeyShape::ColorKeyShape(QWidget& window) : m_window(window)
{
    if (!CompositorWatch::possible())
        return;
    m_window.setAttribute(Qt::WA_TranslucentBackground);
    m_compositor = std::make_unique<CompositorWatch>();
    m_compositor->onChanged = [this] { m_window.update(); };
}

ColorKeyShape::~ColorKeyShape() = default;

bool ColorKeyShape::keyDrawnTransparent()
{
    if (!m_compositor || !m_compositor->running())
        return false;
    if (const WId id = m_window.internalWinId(); id != m_alphaChecked) {
        m_alphaChecked = id;
        m_alphaChannel = hasAlphaChannel(&m_window);
    }
    return m_alphaChannel;
}

void ColorKeyShape::paintBackground(QPainter& painter, const QColor& color)
{
    if (m_hasKey && color.rgb() == m_key.rgb() && keyDrawnTransparent())
        return; // the window system's buffer starts out transparent
    painter.fillRect(m_window.rect(), color);
}

void ColorKeyShape::setKey(const QColor& key)
{
    m_key = key;
    m_hasKey = true;
    setWindowKey(&m_window, key); // the controls keep what they draw off the key
    if (m_compositor)
        m_window.update(); // what is drawn transparent changes with the key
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
    if (!m_hasKey)
        return;
    const qreal ratio = m_window.devicePixelRatioF();
    if (ratio != 1.0) {
        // A logical pixel is several on the screen, and the pictures are drawn finer than a
        // logical mask could follow: the shape goes to the window system in device pixels.
        const QRegion shape = colorKeyShape(renderWindowContent(&m_window, m_key, ratio), m_key);
        if (!m_window.mask().isEmpty())
            m_window.clearMask();
        if (shape == m_deviceShape || setDeviceShape(&m_window, shape)) {
            m_deviceShape = shape;
            return;
        }
    }
    m_deviceShape = QRegion();
    applyColorKey(&m_window, m_key);
}

} // namespace platform
