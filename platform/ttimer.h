#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

// A message timer with the class library's rules: an interval of 0 never fires, enabling a
// disabled timer or giving it a new interval starts the count again, and setting the value
// a timer already has changes nothing. Ticks run the handler through the error guard.
class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner, std::uint32_t interval = 1000);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::uint32_t interval() const { return m_interval; }
    void setInterval(std::uint32_t interval);

    // Whether a tick can come: enabled with an interval above 0.
    bool isRunning() const { return m_timer.isActive(); }
    // How often the count has started from the full interval.
    int starts() const { return m_starts; }

    std::function<void(QObject* sender)> onTimer;

private:
    void restart();

    QTimer m_timer;
    bool m_enabled = true;
    std::uint32_t m_interval;
    int m_starts = 0;
};

} // namespace platform
