#pragma once

// The sequence that brings an application's window to the foreground on Windows, over the
// Win32 calls it needs. Written over an Api type so that it builds and is tested anywhere;
// foreground_win.cpp runs it with the real calls.

namespace platform {

// Windows refuses to hand the foreground to a background program while the lock time-out
// runs, so the time-out is lifted for the moment (neither written to the profile nor
// broadcast), the window is put on top and back among the ordinary windows, and the input of
// the foreground thread is joined while asking. The asking stops after maxAttempts refusals.
template <typename Api>
bool bringToForeground(Api& api, typename Api::Window window, int maxAttempts)
{
    api.restore(window);
    const auto savedTimeout = api.foregroundLockTimeout();
    api.setForegroundLockTimeout(0);
    api.setTopmost(window, true);

    const auto foreground = api.foregroundWindow();
    bool done = false;
    for (int attempt = 0; attempt < maxAttempts && !done; ++attempt) {
        const auto ours = api.currentThread();
        const auto theirs = api.windowThread(foreground);
        api.attachInput(ours, theirs, true);
        done = api.setForeground(window);
        api.attachInput(ours, theirs, false);
    }

    api.setTopmost(window, false);
    api.setForegroundLockTimeout(savedTimeout);
    return done;
}

} // namespace platform
