#pragma once

#include <QProxyStyle>

namespace platform {

// Lays out a TScrollBar as the designed platform does: the thumb sized from the page size (see
// scrollthumb.h), a click in the trough always a page step. It draws the bar itself, flat and
// in colours of its own rather than those of the window it lies on, which takes the hour's
// colour: a light trough, a darker thumb, grey arrow buttons and a grey frame.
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
