#include "platform/vcl/resources.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QString>
#include <QtGlobal>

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

QImage designPicture(const char* name)
{
    // A screen of two or more pixels to the logical one takes the picture drawn for it, where
    // there is one, with its pixel ratio; where not, Qt scales the plain one.
    const QString plain = QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name));
    QString path = plain;
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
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
