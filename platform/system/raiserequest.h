#pragma once

#include <functional>

namespace platform {

// Asks another process to bring its window to the front, and hears such requests: a signal,
// turned into an event of the event loop through a pipe, so a process that waits for one
// costs nothing.

// Makes this process ready to hear requests, before it tells anyone who it is; requests that
// come before listenForRaiseRequests() wait for it. Needs no application object.
void prepareRaiseRequests();
// Runs `onRequest` from the event loop for each request (several at once count as one).
// Needs the application object.
void listenForRaiseRequests(std::function<void()> onRequest);
// False when there is no such process to ask.
bool sendRaiseRequest(long long pid);

} // namespace platform
