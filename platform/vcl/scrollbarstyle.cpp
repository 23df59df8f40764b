/*
 * Lays out and paints a scroll bar from one set of rectangles. The thumb and the trough on either
 * side of it are computed here from thumbSpan, while the arrow buttons and the groove come from
 * the base style. The painting asks subControlRect for the thumb and buttons, so a change to the
 * layout moves what is drawn along with it. Each colour drawn is first moved off the window's
 * colour key.
 */
#include "platform/vcl/scrollbarstyle.h"

#include "platform/vcl/keysafe.h"
#include "platform/vcl/scrollthumb.h"
#include "platform/vcl/tsliders.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace platform {

namespace {

// The slider's own colours: a light trough, a darker thumb, grey buttons with dark arrows.
constexpr QRgb kFrame = 0xff8a8a8a;
constexpr QRgb kTrough = 0xffeeeeee;
constexpr QRgb kThumb = 0xff6e6e6e;
constexpr QRgb kThumbPressed = 0xff555555;
constexpr QRgb kButton = 0xffcfcfcf;
constexpr QRgb kButtonPressed = 0xffb4b4b4;
constexpr QRgb kArrow = 0xff3c3c3c;
constexpr QRgb kKeyboardFocus = 0xff000000;

// A small solid triangle in the middle of a button, pointing towards its end of the bar.
void drawArrow(QPainter* painter, const QRect& face, bool horizontal, bool forward,
               const QColor& colour)
{
    // As many columns as a third of the button is thick, each two pixels longer than the last.
    const int along = std::clamp(std::min(face.width(), face.height()) / 3, 1, 4);
    // The centre is that of the rectangle passed in, so the caller leaves the parting line out of
    // it to keep the arrow in the middle of the visible face.
    const QPoint centre = face.center();
    painter->setPen(colour);
    // Runs from the tip to the base. With four columns the lines are 1, 3, 5 and 7 pixels long;
    // pointing right, the tip lies at centre + 2 and the base at centre - 1, and pointing left
    // they lie at centre - 2 and centre + 1.
    for (int i = 0; i < along; ++i) {
        const int half = i;
        const int step = forward ? i - along / 2 : along / 2 - i;
        if (horizontal) {
            const int x = centre.x() - step;
            painter->drawLine(x, centre.y() - half, x, centre.y() + half);
        } else {
            const int y = centre.y() - step;
            painter->drawLine(centre.x() - half, y, centre.x() + half, y);
        }
    }
}

} // namespace

// With no base style given, QProxyStyle falls back on the platform's default style, which answers
// whatever is not overridden here.
ScrollBarStyle::ScrollBarStyle() : QProxyStyle(nullptr) {}

QRect ScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl subControl, const QWidget* widget) const
{
    const auto* bar = dynamic_cast<const TScrollBar*>(widget);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // The groove must stay out of this set: it is asked of the base style below, and the thumb is
    // placed within it.
    const SubControls laidOutHere = SC_ScrollBarSlider | SC_ScrollBarAddPage | SC_ScrollBarSubPage;
    if (control != CC_ScrollBar || !bar || !slider || !(laidOutHere & subControl))
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    const QRect groove = QProxyStyle::subControlRect(control, option, SC_ScrollBarGroove, widget);
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const ScrollRange range{slider->minimum, slider->maximum, bar->pageSize()};
    // The slider position is used rather than the value, as the two differ during a drag when
    // tracking is off.
    const ThumbSpan thumb =
        thumbSpan(range, slider->sliderPosition, horizontal ? groove.width() : groove.height());
    const QRect thumbRect =
        horizontal ? QRect(groove.left() + thumb.start, groove.top(), thumb.length, groove.height())
                   : QRect(groove.left(), groove.top() + thumb.start, groove.width(), thumb.length);
    // QRect's corners are inclusive, hence the steps of one pixel. With a groove starting at 17
    // and a thumb at start 10 of length 20, the thumb covers 27 to 46, the page before it 17 to
    // 26, and the page after it begins at 47. A thumb at start 0 leaves the page before it with no
    // width.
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
    // Zero makes a left or middle click in the trough step by a page instead of bringing the thumb
    // to the pointer.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition ||
        hint == SH_ScrollBar_MiddleClickAbsolutePosition)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Unlike the layout, the painting doesn't require a TScrollBar: another scroll bar gets these
    // colours with the base style's thumb.
    if (control != CC_ScrollBar || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Flat, in colours of its own: neither the window's palette nor its colour key reaches it.
    const std::optional<QColor> key = widget ? windowKey(widget) : std::nullopt;
    // A colour equal to the key would turn its pixels see-through, so every colour below goes
    // through this.
    const auto colour = [&key](QRgb rgb) { return awayFromKey(QColor::fromRgb(rgb), key); };
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const bool sunken = slider->state & State_Sunken;
    // Leaves the outermost pixel on each side to the frame; buttons and thumb are clipped to it.
    const QRect inside = slider->rect.adjusted(1, 1, -1, -1);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->fillRect(inside, colour(kTrough));

    for (const SubControl button : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        const QRect face = subControlRect(control, slider, button, widget) & inside;
        if (face.isEmpty())
            continue;
        // State_Sunken holds for the whole bar, so the active subcontrol tells which part is
        // pressed.
        const bool pressed = sunken && (slider->activeSubControls & button);
        painter->fillRect(face, colour(pressed ? kButtonPressed : kButton));
        // A line of the frame's grey parts the button from the trough.
        const QRect parting = horizontal ? (button == SC_ScrollBarSubLine
                                                ? QRect(face.right(), face.top(), 1, face.height())
                                                : QRect(face.left(), face.top(), 1, face.height()))
                                         : (button == SC_ScrollBarSubLine
                                                ? QRect(face.left(), face.bottom(), face.width(), 1)
                                                : QRect(face.left(), face.top(), face.width(), 1));
        painter->fillRect(parting, colour(kFrame));
        // Takes the parting line off the face before the arrow is centred: a horizontal face 16
        // pixels wide leaves 15.
        const QRect glyph = button == SC_ScrollBarSubLine
                                ? face.adjusted(0, 0, horizontal ? -1 : 0, horizontal ? 0 : -1)
                                : face.adjusted(horizontal ? 1 : 0, horizontal ? 0 : 1, 0, 0);
        drawArrow(painter, glyph, horizontal, button == SC_ScrollBarAddLine, colour(kArrow));
    }

    const QRect thumb = subControlRect(control, slider, SC_ScrollBarSlider, widget) & inside;
    if (!thumb.isEmpty())
        painter->fillRect(thumb, colour(sunken && (slider->activeSubControls & SC_ScrollBarSlider)
                                            ? kThumbPressed
                                            : kThumb));

    // Without this, a brush set on the painter by the caller would fill the frame's rectangle over
    // everything drawn so far.
    painter->setBrush(Qt::NoBrush);
    // Reached with the keyboard, the frame turns black; a click leaves it grey.
    const bool keyboardFocus =
        (slider->state & State_HasFocus) && (slider->state & State_KeyboardFocusChange);
    painter->setPen(colour(keyboardFocus ? kKeyboardFocus : kFrame));
    // A one-pixel pen draws an outline one pixel wider and taller than its rectangle, so a 17 by
    // 100 bar needs 16 by 99 to keep its right and bottom edges inside.
    painter->drawRect(slider->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace platform
