/*
 * The signal handler does no more than write a byte into a pipe, and a socket notifier on the read
 * end later runs the callback from the event loop, where ordinary code may run.
 * prepareRaiseRequests() must come first, as listenForRaiseRequests() does nothing without the
 * pipe.
 */
#include "platform/system/raiserequest.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kRaiseSignal = SIGUSR1;

int g_pipe[2] = {-1, -1}; // read end, write end

void onRaiseSignal(int)
{
    // write() may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const char request = 1;
    // A full pipe already holds a request: nothing is lost.
    (void)::write(g_pipe[1], &request, 1);
    errno = saved;
}

} // namespace

void prepareRaiseRequests()
{
    // A second call keeps the pipe it finds. O_NONBLOCK stops the handler from hanging on a full
    // pipe and ends the draining loop once the pipe is empty.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onRaiseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(kRaiseSignal, &action, nullptr);
}

void listenForRaiseRequests(std::function<void()> onRequest)
{
    if (g_pipe[0] < 0)
        return;
    auto* notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [onRequest = std::move(onRequest)] {
                         char drained[64];
                         // Emptying the pipe before the callback lets a request that arrives
                         // during it wake the notifier again. Three bytes waiting here still give
                         // one call.
                         while (::read(g_pipe[0], drained, sizeof drained) > 0) {
                         }
                         onRequest();
                     });
}

bool sendRaiseRequest(long long pid)
{
    // For kill(), a pid of 0 or below means a process group or many processes, so it is refused.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), kRaiseSignal) == 0;
}

} // namespace platform
