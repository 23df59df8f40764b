#include "platform/vcl/resources.h"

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
    QImageReader reader(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace platform
