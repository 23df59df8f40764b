#pragma once

namespace app {

// The program: creates the bar and the three dialog windows in that order, runs the bar's
// start-up, and runs the event loop until the bar is closed.
int run(int argc, char* argv[]);

} // namespace app
