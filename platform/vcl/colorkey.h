#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <memory>

class QPainter;

namespace platform {

class CompositorWatch;

// What a window shows, composed from its background and its child controls, with `ratio`
// image pixels to a logical pixel (its screen's device pixel ratio, for a rendering pixel for
// pixel as shown). The window's current mask does not clip it.
QImage renderWindowContent(QWidget* window, const QColor& background, qreal ratio = 1.0);

// Whether the window is being drawn for its see-through shape (by renderWindowContent) rather
// than for the screen: the key is then drawn as the key, also where a compositing manager has
// it drawn transparent on the screen.
bool drawingForShape();

// Whether the widget's window draws its key fully transparent for a compositing manager, which
// blends what is drawn over it with the desktop.
bool keyShownTransparent(const QWidget* widget);

// The see-through colour key: the window keeps every pixel whose rendered colour is not
// exactly the key, for drawing and for the pointer alike. The region is in the content's
// pixels.
QRegion colorKeyShape(const QImage& content, const QColor& key);
// In logical pixels, as a mask that Qt scales to the screen.
void applyColorKey(QWidget* window, const QColor& key);

// Keeps a window's see-through shape in step with what it shows: however many changes come
// during one turn of the event loop, the shape is rebuilt once, after it. Until a key is set
// the window keeps its full shape.
//
// Where a compositing manager runs, the key colour is also drawn fully transparent in the
// window's alpha channel, so that the soft edges of pictures blend with whatever lies beneath
// rather than with the key. The shape stays that of the key, for drawing and for the pointer.
class ColorKeyShape {
public:
    // Made with the window, before its native window: the window is given an alpha channel
    // wherever a compositing manager may ever run, since it cannot be given one later without
    // making the native window anew. Without a compositor the channel stays opaque.
    explicit ColorKeyShape(QWidget& window);
    ~ColorKeyShape();
    ColorKeyShape(const ColorKeyShape&) = delete;
    ColorKeyShape& operator=(const ColorKeyShape&) = delete;

    void setKey(const QColor& key);
    bool hasKey() const { return m_hasKey; }
    const QColor& key() const { return m_key; }

    void schedule();
    // Rebuilds now when a rebuild is due.
    void flush();
    void updateNow();

    // Fills the window's background with its colour; where that is the key and a compositor
    // blends the window with the desktop, leaves it transparent instead.
    void paintBackground(QPainter& painter, const QColor& color);
    bool keyDrawnTransparent();

private:
    QWidget& m_window;
    std::unique_ptr<CompositorWatch> m_compositor;
    WId m_alphaChecked = 0; // the native window last asked about
    bool m_alphaChannel = false;
    QRegion m_deviceShape; // as last given to the window system in device pixels
    QColor m_key;
    bool m_hasKey = false;
    bool m_pending = false;
};

} // namespace platform
