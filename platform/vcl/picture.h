#pragma once

#include "platform/rtl/errors.h"

#include <QImage>
#include <QString>

namespace platform {

// A picture file that exists but cannot be read as PNG.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Loads a PNG picture with its alpha channel. A missing or unreadable file throws EFOpenError
// (without ever blocking on a FIFO or device); a file that is no valid PNG throws
// EInvalidGraphic.
QImage loadPngPicture(const QString& path);

} // namespace platform
