#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace platform {

// Learns from the window system that the pointer has moved, anywhere on the screen, without
// asking where it is. Once armed it reports the next movement and disarms itself, so a
// program waiting for the pointer costs nothing while it stays still and little while it
// moves.
class PointerMotionWatch {
public:
    PointerMotionWatch();
    ~PointerMotionWatch();

    // False where the window system cannot tell; callers then keep asking as before.
    bool available() const;
    void arm();
    void disarm();
    bool armed() const;

    std::function<void()> onMoved;

private:
    class Backend;
    std::unique_ptr<Backend> m_backend;
};

} // namespace platform
