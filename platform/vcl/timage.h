#pragma once

#include "platform/vcl/changehandler.h"
#include "platform/vcl/keysafe.h"

#include <QAccessible>
#include <QImage>
#include <QMenu>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {

// A picture control. The picture is drawn at its natural size from the top-left corner and
// clipped to the box, stretched to the box, or centred in it; its alpha channel lets the
// window behind show through. Clicks, pointer movement and the context menu reach handlers.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // Throws as loadPngPicture does; the picture shown before stays when loading fails.
    void loadFromFile(const QString& path);

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    bool center() const { return m_center; }
    void setCenter(bool center);

    int tag = 0;
    // What assistive technology is told the control is: a picture without words unless it
    // acts (QAccessible::Button), with the widget's accessible name and description.
    QAccessible::Role accessibleRole = QAccessible::Client;
    // The hint shown under the pointer (thintwindow.h), as plain text whatever characters it
    // holds.
    const QString& hint() const { return m_hint; }
    void setHint(const QString& hint);
    // The context menu, asked for when the menu is wanted, so that it can be made then.
    std::function<QMenu*()> popupMenu;
    // Runs just before the context menu opens, for the control it opens on.
    std::function<void(QObject* sender)> onContextPopup;
    ChangeHandler onClick;
    // A double-click is a click and then this: its second press is no click of its own.
    ChangeHandler onDblClick;
    std::function<void(QObject* sender, Qt::KeyboardModifiers shift, int x, int y)> onMouseMove;
    // With onStartDrag set, pressing the left button and moving past the platform's drag
    // distance starts a drag instead of a click: the drag handlers get the pointer's screen
    // position while the button is held (and no onMouseMove), and onEndDrag its release
    // position, or none when the drag was broken off because the control was hidden.
    std::function<void(QObject* sender)> onStartDrag;
    std::function<void(QObject* sender, QPoint globalPos)> onDragMove;
    std::function<void(QObject* sender, std::optional<QPoint> releasedAt)> onEndDrag;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QImage m_picture;
    KeySafePicture m_keySafe; // the picture as drawn: no pixel of the window's colour key
    QString m_hint;
    bool m_stretch = false;
    bool m_center = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressedAt; // on the screen
};

} // namespace platform
