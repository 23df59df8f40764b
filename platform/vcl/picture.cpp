/*
 * Reads the whole file into memory and decodes it from there, so a failure to read and a failure
 * to decode raise different exceptions. The buffer only points at the bytes in the read result,
 * which must outlive it.
 */
#include "platform/vcl/picture.h"

#include "platform/rtl/fileio.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

QImage loadPngPicture(const QString& path)
{
    ReadResult read = readRegularFile(path);
    if (!read.ok())
        throw EFOpenError(path, systemReason(read.error));
    QBuffer buffer(&read.data);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false); // no plugin is loaded to guess at it
    QImage image;
    if (!reader.read(&image)) {
        throw EInvalidGraphic(QStringLiteral("\"%1\" is not a valid PNG picture: %2")
                                  .arg(path, reader.errorString()));
    }
    return image;
}

} // namespace platform
