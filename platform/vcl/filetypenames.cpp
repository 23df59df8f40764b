/*
 * Names a regular file by its MIME type and leaves everything else to Qt.
 */
#include "platform/vcl/filetypenames.h"

#include <QFileInfo>

namespace platform {

QString FileTypeNames::type(const QFileInfo& info) const
{
    if (info.isFile())
        return m_types.mimeTypeForFile(info).name();
    return QFileIconProvider::type(info);
}

} // namespace platform
