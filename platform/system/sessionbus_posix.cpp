/*
 * Where no bus can be reached, the constructor puts an address that leads nowhere into the
 * environment, and release() or the destructor takes it out again. m_active remembers whether
 * there is anything to undo.
 */
#include "platform/system/sessionbus.h"

#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
} // namespace

bool sessionBusReachable(const QByteArray& address, const QByteArray& runtimeDir)
{
    if (!address.isEmpty())
        return true;
    if (runtimeDir.isEmpty())
        return false;
    // The D-Bus library looks for the user bus here before it autolaunches.
    struct stat st {};
    const QByteArray socket = runtimeDir + "/bus";
    // A plain file at that path, or a socket of another user, does not count as a bus.
    return ::stat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

NoBusAutolaunch::NoBusAutolaunch()
{
    // Returning here leaves m_active false, so release() will not touch an address the session
    // supplied.
    if (sessionBusReachable(qgetenv(kAddressVariable), qgetenv("XDG_RUNTIME_DIR")))
        return;
    m_active = qputenv(kAddressVariable, "disabled:");
}

NoBusAutolaunch::~NoBusAutolaunch()
{
    release();
}

void NoBusAutolaunch::release()
{
    if (m_active)
        qunsetenv(kAddressVariable);
    // Once cleared, the destructor's call after an early release() leaves the variable alone, even
    // if it has been set anew.
    m_active = false;
}

} // namespace platform
