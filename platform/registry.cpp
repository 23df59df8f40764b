/*
 * Reads text settings of one user from the QSettings native store, and can create the store's file
 * beforehand. Both operations build their QSettings from the same organisation and application
 * pair, so they meet at the same location. Nothing is cached: a read opens the settings anew.
 */
#include "platform/registry.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace platform {

UserRegistry::UserRegistry(QString organisation, QString application)
    : m_organisation(std::move(organisation)), m_application(std::move(application))
{
}

QString UserRegistry::location() const
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application)
        .fileName();
}

void UserRegistry::openKey() const
{
    const QString file = location();
    // On Windows the location is a registry path, which QSettings creates on first write.
    if (!QDir::isAbsolutePath(file) || file.startsWith(QLatin1String("\\HKEY")))
        return;
    if (QFileInfo::exists(file))
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile created(file);
    // Append mode keeps the content if another process created the file after the check above.
    if (created.open(QIODevice::WriteOnly | QIODevice::Append))
        created.close();
}

QString UserRegistry::readString(const QString& valueName) const
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, m_organisation,
                             m_application);
    const QVariant value = settings.value(valueName);
    // A missing value gives a null string; a stored value of another type throws. In an INI file,
    // an unquoted a, b is read as a list and ends here.
    if (!value.isValid())
        return QString();
    if (value.typeId() != QMetaType::QString)
        throw ERegistryException::invalidDataType(valueName);
    return value.toString();
}

} // namespace platform
