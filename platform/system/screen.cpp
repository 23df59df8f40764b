#include "platform/system/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace platform {

int screenWidth()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().width() : 0;
}

int desktopTop()
{
    int top = std::numeric_limits<int>::max();
    for (const QScreen* screen : QGuiApplication::screens())
        top = std::min(top, screen->geometry().top());
    return top == std::numeric_limits<int>::max() ? 0 : top;
}

QPoint cursorPos()
{
    return QCursor::pos();
}

} // namespace platform
