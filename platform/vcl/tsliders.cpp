#include "platform/vcl/tsliders.h"

namespace platform {

TScrollBar::TScrollBar(QWidget* parent) : ChangeNotifyingSlider<QScrollBar>(parent)
{
    setOrientation(Qt::Horizontal);
    setRange(0, 100);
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
