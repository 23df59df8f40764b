/*
 * Both setters end in a clamp to the current range and a repaint request.
 */
#include "platform/tprogresscyl.h"

#include <algorithm>

namespace platform {

TProgressCyl::TProgressCyl(QWidget* parent) : QWidget(parent) {}

void TProgressCyl::setPosition(int position)
{
    m_position = std::clamp(position, m_minimum, m_maximum);
    update();
}

void TProgressCyl::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum collapses the range, as std::clamp needs ordered bounds:
    // setRange(50, 20) gives 50 to 50 and moves the position to 50.
    m_maximum = std::max(minimum, maximum);
    setPosition(m_position);
}

} // namespace platform
