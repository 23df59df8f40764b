#pragma once

#include <QRegion>

#include <functional>

class QPainter;
class QWidget;

namespace platform {

// Text over a window's colour key. Without a compositing manager a pixel of the window either
// is the key, and the desktop shows there, or is shown as drawn: the edge of an anti-aliased
// letter blended with the key keeps the key's tint and rims the letter with it over any
// desktop. So where the key lies beneath them, letters are drawn without anti-aliasing, as the
// designed bitmap fonts were; elsewhere they blend with the pictures beneath. Under a
// compositing manager the key is drawn transparent and the letters blend with the desktop
// itself.

// Marks a control that draws text over what lies beneath it. The window's see-through shape
// first finds the key beneath such controls, then draws them.
void markAsText(QWidget* control);
bool drawsText(const QWidget* control);

// The key's pixels beneath the window's text controls, in device pixels of the window at
// `ratio` device pixels to a logical one, as the see-through shape last found them. Setting
// repaints every text control whose share of it changed.
void setKeyBeneathText(QWidget* window, const QRegion& region, qreal ratio);
// The widget's share, in its own device pixels; empty while the window has not been looked at
// at the widget's ratio.
QRegion keyBeneathText(const QWidget* widget);

// Runs `paint`, which draws text within `box` with the painter's font, so that its pixels in
// `overKey` (device pixels from the box's corner) come out without anti-aliasing.
void drawTextOffKey(QPainter& painter, const QRect& box, qreal ratio, const QRegion& overKey,
                    const std::function<void(QPainter&)>& paint);

} // namespace platform
