#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

class QWidget;

namespace platform {

// What a window shows, composed from its background and its child controls at their own
// size (one logical pixel each). The window's current mask does not clip it.
QImage renderWindowContent(QWidget* window, const QColor& background);

// The see-through colour key: the window keeps every pixel whose rendered colour is not
// exactly the key, for drawing and for the pointer alike.
QRegion colorKeyShape(const QImage& content, const QColor& key);
void applyColorKey(QWidget* window, const QColor& key);

} // namespace platform
