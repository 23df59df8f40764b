#pragma once

namespace platform {

// Hands memory that the program has freed back to the system. Start-up parses configuration
// files and fonts into temporary structures; what they leave behind would otherwise stay
// counted against a program that then waits all day.
void releaseFreedMemory();

} // namespace platform
