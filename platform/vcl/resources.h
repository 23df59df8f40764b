#pragma once

#include <QImage>

namespace platform {

// Registers the pictures compiled into the program. They live in a static library, whose
// resource object the linker would otherwise leave out.
void initResources();

// A picture of the program's design, by its name in resources/pictures; on a high-density
// screen its "@2x" version where there is one. The bar's own pictures are compiled in as
// pixels and shared, not copied; the others are read as PNG outright: left to guess, the
// reader loads every image-format plugin to ask it first.
QImage designPicture(const char* name);

} // namespace platform
