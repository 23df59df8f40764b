#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

class QWidget;

namespace platform {

// What a window shows, composed from its background and its child controls, with `ratio`
// image pixels to a logical pixel (its screen's device pixel ratio, for a rendering pixel for
// pixel as shown). The window's current mask does not clip it.
QImage renderWindowContent(QWidget* window, const QColor& background, qreal ratio = 1.0);

// The see-through colour key: the window keeps every pixel whose rendered colour is not
// exactly the key, for drawing and for the pointer alike. The region is in the content's
// pixels.
QRegion colorKeyShape(const QImage& content, const QColor& key);
// In logical pixels, as a mask that Qt scales to the screen.
void applyColorKey(QWidget* window, const QColor& key);

// Keeps a window's see-through shape in step with what it shows: however many changes come
// during one turn of the event loop, the shape is rebuilt once, after it. Until a key is set
// the window keeps its full shape.
class ColorKeyShape {
public:
    explicit ColorKeyShape(QWidget& window) : m_window(window) {}

    void setKey(const QColor& key);
    bool hasKey() const { return m_hasKey; }
    const QColor& key() const { return m_key; }

    void schedule();
    // Rebuilds now when a rebuild is due.
    void flush();
    void updateNow();

private:
    QWidget& m_window;
    QRegion m_deviceShape; // as last given to the window system in device pixels
    QColor m_key;
    bool m_hasKey = false;
    bool m_pending = false;
};

} // namespace platform
