#include "platform/vcl/scrollbarstyle.h"

#include "platform/vcl/scrollthumb.h"
#include "platform/vcl/tsliders.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleOptionSlider>

namespace platform {

ScrollBarStyle::ScrollBarStyle() : QProxyStyle(nullptr) {}

QRect ScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl subControl, const QWidget* widget) const
{
    const auto* bar = dynamic_cast<const TScrollBar*>(widget);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const SubControls laidOutHere = SC_ScrollBarSlider | SC_ScrollBarAddPage | SC_ScrollBarSubPage;
    if (control != CC_ScrollBar || !bar || !slider || !(laidOutHere & subControl))
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    const QRect groove = QProxyStyle::subControlRect(control, option, SC_ScrollBarGroove, widget);
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const ScrollRange range{slider->minimum, slider->maximum, bar->pageSize()};
    const ThumbSpan thumb =
        thumbSpan(range, slider->sliderPosition, horizontal ? groove.width() : groove.height());
    const QRect thumbRect =
        horizontal ? QRect(groove.left() + thumb.start, groove.top(), thumb.length, groove.height())
                   : QRect(groove.left(), groove.top() + thumb.start, groove.width(), thumb.length);
    switch (subControl) {
    case SC_ScrollBarSlider:
        return thumbRect;
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(groove.topLeft(), QPoint(thumbRect.left() - 1, groove.bottom()))
                          : QRect(groove.topLeft(), QPoint(groove.right(), thumbRect.top() - 1));
    default: // the page after the thumb
        return horizontal
                   ? QRect(QPoint(thumbRect.right() + 1, groove.top()), groove.bottomRight())
                   : QRect(QPoint(groove.left(), thumbRect.bottom() + 1), groove.bottomRight());
    }
}

int ScrollBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const
{
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition ||
        hint == SH_ScrollBar_MiddleClickAbsolutePosition)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionSlider own = *slider;
    own.palette = QGuiApplication::palette();
    QProxyStyle::drawComplexControl(control, &own, painter, widget);
    // Styles draw the trough in nearly the thumb's colour; a darker trough sets a small thumb
    // apart. Its outer edge and the thumb's outline stay as drawn.
    const bool horizontal = own.orientation == Qt::Horizontal;
    const QRect before = subControlRect(control, &own, SC_ScrollBarSubPage, widget);
    const QRect after = subControlRect(control, &own, SC_ScrollBarAddPage, widget);
    const QBrush trough = own.palette.mid();
    painter->fillRect(horizontal ? before.adjusted(0, 1, -1, 0) : before.adjusted(1, 0, 0, -1),
                      trough);
    painter->fillRect(after.adjusted(1, 1, 0, 0), trough);
}

} // namespace platform
