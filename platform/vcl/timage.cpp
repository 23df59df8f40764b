#include "platform/vcl/timage.h"

#include "platform/vcl/accessible.h"
#include "platform/vcl/keysafe.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/thintwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Small enough that Qt draws a strip on the calling thread.
constexpr int kStripPixels = 32768;

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    static const bool accessible = (installAccessibleInterfaces(), true);
    Q_UNUSED(accessible);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TImage::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void TImage::loadFromFile(const QString& path)
{
    setPicture(loadPngPicture(path));
}

void TImage::setHint(const QString& hint)
{
    m_hint = hint;
    platform::setHint(this, hint);
}

void TImage::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void TImage::setCenter(bool center)
{
    m_center = center;
    update();
}

void TImage::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull())
        return;
    const QImage& picture = m_keySafe.get(m_picture, windowKey(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
    if (m_stretch) {
        // Qt 6 splits a large scaled drawing across a pool of threads, which then linger for
        // half a minute with stacks and heaps of their own. A bar is drawn just as fast in
        // strips on this thread.
        const int strip = std::max(1, kStripPixels / std::max(1, height()));
        for (int x = 0; x < width(); x += strip) {
            const QRect part(x, 0, strip, height());
            if (!event->rect().intersects(part))
                continue;
            painter.setClipRect(part);
            painter.drawImage(rect(), picture);
        }
    } else if (m_center) {
        const QSize size = picture.deviceIndependentSize().toSize();
        painter.drawImage(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                          picture);
    } else {
        painter.drawImage(QPoint(0, 0), picture);
    }
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->globalPosition().toPoint();
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        if (onEndDrag) {
            const QPoint at = event->globalPosition().toPoint();
            guarded([&] { onEndDrag(this, at); });
        }
        return;
    }
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        onClick.runFromUser(this);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's own handling takes the second press for a press, and its release for a click.
    m_pressed = false;
    event->accept();
    if (event->button() == Qt::LeftButton)
        onDblClick.runFromUser(this);
}

void TImage::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    if (!m_dragging && m_pressed && onStartDrag && event->buttons().testFlag(Qt::LeftButton) &&
        (global - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressed = false; // no click at the release
        m_dragging = true;
        guarded([this] { onStartDrag(this); });
    }
    if (m_dragging) {
        if (onDragMove)
            guarded([&] { onDragMove(this, global); });
        return;
    }
    if (onMouseMove) {
        const QPoint at = event->position().toPoint();
        guarded([&] { onMouseMove(this, event->modifiers(), at.x(), at.y()); });
    }
}

void TImage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden control gets no release: its drag ends here.
    m_pressed = false;
    if (std::exchange(m_dragging, false) && onEndDrag)
        guarded([this] { onEndDrag(this, std::nullopt); });
}

void TImage::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (m_dragging)
        return;
    QMenu* menu = popupMenu ? popupMenu() : nullptr;
    if (!menu)
        return;
    if (onContextPopup)
        guarded([this] { onContextPopup(this); });
    if (event->reason() != QContextMenuEvent::Keyboard) {
        menu->exec(event->globalPos());
        return;
    }
    // From the keyboard: at the control, wherever the pointer is, with the first item current
    // as a keyboard user expects and a screen reader announces; the Down key selects it
    // without opening its submenu.
    QTimer::singleShot(0, menu, [menu] {
        if (menu->isVisible() && !menu->activeAction()) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &down);
        }
    });
    menu->exec(mapToGlobal(QPoint(0, height())));
}

} // namespace platform
