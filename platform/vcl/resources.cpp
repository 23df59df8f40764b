#include "platform/vcl/resources.h"

#include "platform/vcl/designpixels.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QString>
#include <QtGlobal>

#include <cstring>

// Q_INIT_RESOURCE declares its function where it is used, so it must be used outside any
// namespace.
static void initCompiledResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace platform {

void initResources()
{
    initCompiledResources();
}

namespace {

// The picture compiled in as pixels, where it is; it stays in the program's own pages, so the
// image shares them rather than copying.
QImage readyPicture(const char* name, int ratio)
{
    for (const DesignPixels& ready : designPixels()) {
        if (ready.ratio == ratio && std::strcmp(ready.name, name) == 0)
            return QImage(reinterpret_cast<const uchar*>(ready.pixels), ready.width, ready.height,
                          ready.width * 4, QImage::Format_ARGB32);
    }
    return QImage();
}

} // namespace

QImage designPicture(const char* name)
{
    // A screen of two or more pixels to the logical one takes the picture drawn for it, where
    // there is one, with its pixel ratio; where not, Qt scales the plain one.
    const bool dense = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    if (dense) {
        QImage sharp = readyPicture(name, 2);
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    // A picture compiled in comes with its "@2x" version wherever that exists.
    if (QImage plain = readyPicture(name, 1); !plain.isNull())
        return plain;

    const QString plain = QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name));
    QString path = plain;
    if (dense) {
        const QString sharp = QStringLiteral(":/pictures/%1@2x.png").arg(QLatin1String(name));
        if (QFile::exists(sharp))
            path = sharp;
    }
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (path != plain)
        picture.setDevicePixelRatio(2.0);
    return picture;
}

} // namespace platform
