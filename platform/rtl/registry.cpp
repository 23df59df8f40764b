#include "platform/rtl/registry.h"

#include "platform/rtl/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

// QSettings reads every file it may take values from as soon as it is made: on a FIFO it
// would wait for ever, on a device it could read without end. A key stored in such a
// thing cannot be opened. Folders need no test: opening one fails at once.
bool keyBlockedBySpecialFile(const QString& organisation, const QString& application)
{
    const QString names[] = {organisation + QLatin1Char('/') + application + QLatin1String(".conf"),
                             organisation + QLatin1String(".conf")};
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            const QFileInfo info(folder + QLatin1Char('/') + name);
            if (info.exists() && !info.isFile() && !info.isDir())
                return true;
        }
    }
    return false;
}

} // namespace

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
    if (keyBlockedBySpecialFile(m_organisation, m_application))
        return;
    const QString file = location();
    // On Windows the location is a registry path, which QSettings creates on first write.
    if (!QDir::isAbsolutePath(file) || file.startsWith(QLatin1String("\\HKEY")))
        return;
    if (QFileInfo::exists(file))
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile created(file);
    if (created.open(QIODevice::WriteOnly | QIODevice::Append))
        created.close();
}

QString UserRegistry::readString(const QString& valueName) const
{
    if (keyBlockedBySpecialFile(m_organisation, m_application))
        return QString();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, m_organisation,
                       m_application);
    // The key is the user's own: neither the organisation's file beside it nor the
    // system-wide files may supply a data directory.
    settings.setFallbacksEnabled(false);
    const QVariant value = settings.value(valueName);
    if (!value.isValid())
        return QString();
    if (value.typeId() != QMetaType::QString)
        throw ERegistryException::invalidDataType(valueName);
    return value.toString();
}

} // namespace platform
