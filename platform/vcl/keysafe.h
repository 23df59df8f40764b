#pragma once

#include <QColor>
#include <QImage>

#include <optional>

class QWidget;

namespace platform {

// A window that takes a colour key cuts out every pixel of exactly that colour, so whatever a
// control draws in a fixed colour vanishes at the hour whose colour it is. The helpers here
// give what is drawn a colour one step away from the key instead: each channel moved by one
// towards the middle, which no eye tells apart from the colour drawn.

// The colour itself, or one step away from it where it equals the key.
QColor awayFromKey(const QColor& colour, const QColor& key);
QColor awayFromKey(const QColor& colour, const std::optional<QColor>& key);

// The picture with every pixel whose colour equals the key (at any opacity) moved one step
// away. A picture without such a pixel comes back shared, not copied.
QImage awayFromKey(const QImage& picture, const QColor& key);

// The colour key of the window that the widget lies on, none while it has none. Set by the
// window's see-through shape whenever its key changes; the window is then repainted.
std::optional<QColor> windowKey(const QWidget* widget);
void setWindowKey(QWidget* window, const QColor& key);

// A picture made safe for one key, made again only when the picture or the key changes: the
// pixels are gone through when the hourly colour changes, not at every paint.
class KeySafePicture {
public:
    const QImage& get(const QImage& picture, const std::optional<QColor>& key);

private:
    QImage m_source;
    QImage m_safe;
    std::optional<QColor> m_key;
};

} // namespace platform
