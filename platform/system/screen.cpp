/*
 * Each query takes a fresh snapshot of Qt's monitor geometries and answers from it, so no result
 * outlives a change of monitors.
 */
#include "platform/system/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

int ScreenLayout::desktopTop() const
{
    // Starting from the primary's own top keeps the result at 0 or below, even with an empty list.
    // A primary at 200 and another monitor at 0 give -200.
    int top = primary.top();
    for (const QRect& screen : screens)
        top = std::min(top, screen.top());
    return top - primary.top();
}

ScreenLayout screenLayout()
{
    ScreenLayout layout;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        layout.primary = primary->geometry();
    for (const QScreen* screen : QGuiApplication::screens())
        layout.screens.append(screen->geometry());
    return layout;
}

int screenWidth()
{
    return screenLayout().width();
}

int desktopTop()
{
    return screenLayout().desktopTop();
}

QPoint cursorPos()
{
    return screenLayout().fromRoot(QCursor::pos());
}

} // namespace platform
