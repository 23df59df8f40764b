#include "platform/vcl/fonts.h"

#include <QGuiApplication>

#include <limits>

namespace platform {

void setFontSize(QFont& font, int size)
{
    if (size > 0) {
        font.setPointSize(size);
    } else if (size < 0) {
        font.setPixelSize(size == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                  : -size);
    } else {
        const QFont standard = QGuiApplication::font();
        if (standard.pixelSize() > 0)
            font.setPixelSize(standard.pixelSize());
        else
            font.setPointSizeF(standard.pointSizeF());
    }
}

} // namespace platform
