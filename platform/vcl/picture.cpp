#include "platform/vcl/picture.h"

#include "platform/rtl/fileio.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

namespace {

// A picture wider or taller than a window can be, or with more pixels than the largest
// screens show (8K), is refused before its pixels are unpacked: it would take the memory of
// a few hundred bars for something no window can show.
constexpr int kMaxPictureSide = 32767;
constexpr qint64 kMaxPicturePixels = qint64(7680) * 4320;

EInvalidGraphic invalidPicture(const QString& path, const QString& why)
{
    return EInvalidGraphic(QStringLiteral("\"%1\" is not a valid PNG picture: %2").arg(path, why));
}

} // namespace

QImage loadPngPicture(const QString& path)
{
    ReadResult read = readRegularFile(path);
    if (!read.ok())
        throw EFOpenError(path, systemReason(read.error));
    QBuffer buffer(&read.data);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false); // no plugin is loaded to guess at it
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
        qint64(size.width()) * size.height() > kMaxPicturePixels) {
        throw invalidPicture(path, QStringLiteral("%1 × %2 pixels are more than a screen shows")
                                       .arg(size.width())
                                       .arg(size.height()));
    }
    QImage image;
    if (!reader.read(&image))
        throw invalidPicture(path, reader.errorString());
    return image;
}

} // namespace platform
