#include "platform/vcl/tsliders.h"

#include "platform/vcl/accessible.h"
#include "platform/vcl/scrollbarstyle.h"
#include "platform/vcl/scrollthumb.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>

#include <algorithm>

namespace platform {

TScrollBar::TScrollBar(QWidget* parent) : ChangeNotifyingSlider<QScrollBar>(parent)
{
    static const bool accessible = (installAccessibleInterfaces(), true);
    Q_UNUSED(accessible);
    auto* style = new ScrollBarStyle;
    style->setParent(this);
    setStyle(style);
    setOrientation(Qt::Horizontal);
    setRange(0, 100);
    setFocusPolicy(Qt::StrongFocus); // a tab stop, and focused when clicked
    // Qt turns a scroll bar's keys round for scrolling a view; here the right arrow key moves
    // the thumb to the right.
    setInvertedControls(false);
}

void TScrollBar::setPageSize(int pageSize)
{
    m_pageSize = std::max(0, pageSize);
    update();
}

QRect TScrollBar::subControl(QStyle::SubControl which) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, which, this);
}

void TScrollBar::mousePressEvent(QMouseEvent* event)
{
    const QRect thumb = subControl(QStyle::SC_ScrollBarSlider);
    const QPoint at = event->position().toPoint();
    m_grabOffset = orientation() == Qt::Horizontal ? at.x() - thumb.left() : at.y() - thumb.top();
    QScrollBar::mousePressEvent(event);
}

// Qt maps a dragged thumb onto the whole range; here the thumb's travel ends at the last
// position a page still fits in, as the thumb is drawn.
void TScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!isSliderDown() || !(event->buttons() & Qt::LeftButton)) {
        QScrollBar::mouseMoveEvent(event);
        return;
    }
    const QRect groove = subControl(QStyle::SC_ScrollBarGroove);
    const QPoint at = event->position().toPoint();
    const bool horizontal = orientation() == Qt::Horizontal;
    const int thumbStart =
        (horizontal ? at.x() - groove.left() : at.y() - groove.top()) - m_grabOffset;
    const ScrollRange range{minimum(), maximum(), m_pageSize};
    setSliderPosition(
        positionAtThumb(range, thumbStart, horizontal ? groove.width() : groove.height()));
    event->accept();
}

TTrackBar::TTrackBar(QWidget* parent, Qt::Orientation orientation)
    : ChangeNotifyingSlider<QSlider>(parent)
{
    setOrientation(orientation);
    setRange(0, 10);
    // The platform's vertical track bar grows downwards.
    setInvertedAppearance(orientation == Qt::Vertical);
    setInvertedControls(orientation == Qt::Vertical);
}

} // namespace platform
