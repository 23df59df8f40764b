#include "platform/vcl/colorkey.h"

#include "platform/system/compositor.h"
#include "platform/system/windowsystem.h"
#include "platform/vcl/keysafe.h"
#include "platform/vcl/keytext.h"

#include <QBitmap>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

constexpr char kShapeProperty[] = "trellaneColorKeyShape";
int g_drawingForShape = 0;

QList<QWidget*> shownChildren(QWidget* window)
{
    QList<QWidget*> shown;
    for (QObject* object : window->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden())
            shown.append(child);
    }
    return shown;
}

QRegion scaled(const QRegion& region, qreal ratio)
{
    if (ratio == 1.0)
        return region;
    QRegion result;
    for (const QRect& rect : region)
        result +=
            QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
    return result;
}

// Tells the window's text controls where the key lies beneath them: what the controls below
// them draw over the key, in the text's boxes alone.
void findKeyBeneathText(QWidget* window, const QList<QWidget*>& children, const QColor& key,
                        qreal ratio)
{
    // Children come bottom to top: each is drawn where text lies above it.
    QList<QRegion> under(children.size());
    QRegion text;
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        if (drawsText(children[i]))
            text += children[i]->geometry();
        else
            under[i] = text & children[i]->geometry();
    }
    text &= window->rect();
    if (text.isEmpty()) {
        setKeyBeneathText(window, QRegion(), ratio);
        return;
    }
    const QRect area = text.boundingRect();
    QImage beneath(area.size() * ratio, QImage::Format_RGB32);
    beneath.setDevicePixelRatio(ratio);
    beneath.fill(key);
    QPainter painter(&beneath);
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (under[i].isEmpty())
            continue;
        // A part of a control is drawn with its bounding corner at the offset given.
        const QRegion part = under[i].translated(-children[i]->pos());
        children[i]->render(&painter,
                            children[i]->pos() + part.boundingRect().topLeft() - area.topLeft(),
                            part, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    painter.end();
    const QRegion keyPixels(
        QBitmap::fromImage(beneath.createMaskFromColor(key.rgb(), Qt::MaskOutColor)));
    const QPoint corner = (QPointF(area.topLeft()) * ratio).toPoint();
    setKeyBeneathText(window, keyPixels.translated(corner) & scaled(text, ratio), ratio);
}

} // namespace

bool drawingForShape()
{
    return g_drawingForShape > 0;
}

bool keyShownTransparent(const QWidget* widget)
{
    auto* shape =
        static_cast<ColorKeyShape*>(widget->window()->property(kShapeProperty).value<void*>());
    return shape && shape->keyDrawnTransparent();
}

QImage renderWindowContent(QWidget* window, const QColor& background, qreal ratio)
{
    ++g_drawingForShape;
    const QList<QWidget*> children = shownChildren(window);
    if (const std::optional<QColor> key = windowKey(window); key && key->rgb() == background.rgb())
        findKeyBeneathText(window, children, background, ratio);
    // Rendering the window itself would clip to the mask it has now, which must not limit
    // the new one; so the background is filled here and the children drawn bottom to top.
    QImage content(window->size() * ratio, QImage::Format_RGB32);
    content.setDevicePixelRatio(ratio);
    content.fill(background);
    QPainter painter(&content);
    for (QWidget* child : children)
        child->render(&painter, child->pos(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    --g_drawingForShape;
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
    m_window.setProperty(kShapeProperty, QVariant::fromValue(static_cast<void*>(this)));
    if (!CompositorWatch::possible())
        return;
    m_window.setAttribute(Qt::WA_TranslucentBackground);
    m_compositor = std::make_unique<CompositorWatch>();
    m_compositor->onChanged = [this] { m_window.update(); };
}

ColorKeyShape::~ColorKeyShape()
{
    m_window.setProperty(kShapeProperty, QVariant());
}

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
