#pragma once

namespace platform {

// Sets the allocator up for a program that runs for days. Every thread allocates from the
// one heap: the C library otherwise gives each thread that allocates a heap of its own, up to
// eight per processor, and keeps them all, so the helper threads that file dialogs, folder
// readers and the sound library start now and then would each leave one behind, half a
// megabyte apiece over a day (the program's threads allocate little, so sharing costs them
// nothing measurable). And large blocks always get pages of their own, given back when
// freed. Call before any thread starts.
void setUpAllocator();

// Hands memory that the program has freed back to the system. Start-up parses configuration
// files and fonts into temporary structures; what they leave behind would otherwise stay
// counted against a program that then waits all day.
void releaseFreedMemory();

// The same, a moment from now: for what a closed window leaves to threads that end after it
// (a file dialog's folder reader), and for the turn of the event loop that deletes it.
void releaseFreedMemorySoon();

} // namespace platform
