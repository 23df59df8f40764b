#pragma once

#include <QByteArray>

namespace platform {

// Keeps the program from starting a message bus of its own. When the session has no bus,
// the first thing that asks Qt for one (its accessibility bridge, when a widget first
// changes) makes the D-Bus library autolaunch dbus-launch and a daemon that outlive the
// program. While a NoBusAutolaunch lives in such a session, that first question finds the
// bus turned off instead; Qt keeps the answer for the rest of the run. Programs started
// later see the environment as it was.
class NoBusAutolaunch {
public:
    NoBusAutolaunch();
    ~NoBusAutolaunch();
    NoBusAutolaunch(const NoBusAutolaunch&) = delete;
    NoBusAutolaunch& operator=(const NoBusAutolaunch&) = delete;

    // Gives the environment back now.
    void release();

private:
    bool m_active = false;
};

// Whether a session bus is there to be reached without launching one: an address in the
// environment, or the per-user bus socket in the runtime directory.
bool sessionBusReachable(const QByteArray& address, const QByteArray& runtimeDir);

} // namespace platform
