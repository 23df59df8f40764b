#pragma once

namespace app {

// The program: creates the bar, runs its start-up, and runs the event loop until the bar is
// closed. The bar makes its three dialog windows when it first needs them.
int run(int argc, char* argv[]);

} // namespace app
