#pragma once

namespace platform {

// Hands memory that the program has freed back to the system. Start-up parses configuration
// files and fonts into temporary structures; what they leave behind would otherwise stay
// counted against a program that then waits all day.
void releaseFreedMemory();

// The same, a moment from now: for what a closed window leaves to threads that end after it
// (a file dialog's folder reader), and for the turn of the event loop that deletes it.
void releaseFreedMemorySoon();

} // namespace platform
