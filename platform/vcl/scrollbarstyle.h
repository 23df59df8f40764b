#pragma once

#include <QProxyStyle>

namespace platform {

// Lays out a TScrollBar as the designed platform does, over whatever style draws it: the
// thumb sized from the page size (see scrollthumb.h), a click in the trough always a page
// step, and the colours of the application rather than those of the window the bar lies on,
// so that thumb and trough stay apart whatever colour that window takes.
class ScrollBarStyle final : public QProxyStyle {
public:
    ScrollBarStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

} // namespace platform
