/*
 * The constructor and both setters lead to restart(), which stops the QTimer and starts it afresh
 * only if the timer is enabled with an interval above 0. Each tick then reaches onTimer through
 * guarded().
 */
#include "platform/ttimer.h"

#include "platform/errorreport.h"

#include <limits>

namespace platform {

TTimer::TTimer(QObject* owner, std::uint32_t interval) : QObject(owner), m_interval(interval)
{
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        // A tick without a handler passes silently.
        if (onTimer)
            guarded([this] { onTimer(this); });
    });
    restart();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void TTimer::setInterval(std::uint32_t interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    restart();
}

void TTimer::restart()
{
    m_timer.stop();
    // Disabling ends here too, with the timer stopped and m_starts unchanged.
    if (!m_enabled || m_interval == 0)
        return;
    // The system timer takes at most 2^31 - 1 ms; longer intervals are cut to that.
    constexpr std::uint32_t maxInterval = std::numeric_limits<int>::max();
    // An interval of 3000000000 runs as 2147483647, while interval() still reports the value that
    // was set.
    m_timer.start(static_cast<int>(std::min(m_interval, maxInterval)));
    ++m_starts;
}

} // namespace platform
