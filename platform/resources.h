#pragma once

namespace platform {

// Registers the pictures compiled into the program. They live in a static library, whose
// resource object the linker would otherwise leave out.
void initResources();

} // namespace platform
