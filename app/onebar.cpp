#include "app/onebar.h"

#include "platform/system/lockfolder.h"
#include "platform/system/raiserequest.h"
#include "store/datadir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>

namespace app {

namespace {

// The delete command's restart starts the new bar just before the old one closes.
constexpr auto kClosingBarPatience = std::chrono::seconds(5);
constexpr qsizetype kKeyLength = 32;

} // namespace

QString lockFilePath(const QString& dataDir)
{
    // The folder that the data files' own paths name (an empty data directory names the root).
    const QFileInfo folder(
        QFileInfo(store::dataFilePath(dataDir, QStringLiteral("links.dat"))).path());
    QString key = folder.canonicalFilePath();
    if (key.isEmpty())
        key = QDir::cleanPath(folder.absoluteFilePath());
    const QString place = platform::privateLockFolder(key);
    if (place.isEmpty())
        return {};
    if (place == key)
        return QDir(key).filePath(QStringLiteral(".trellane.lock"));
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha256).toHex();
    return QDir(place).filePath(
        QStringLiteral("trellane-%1.lock").arg(QString::fromLatin1(hash.left(kKeyLength))));
}

bool OneBar::claim(const QString& dataDir)
{
    // Ready for requests before the lock file tells anyone who this process is.
    platform::prepareRaiseRequests();
    const QString lockFile = lockFilePath(dataDir);
    if (lockFile.isEmpty())
        return true; // no place of the user's own: the bar runs as it always did
    m_lock = platform::InstanceLock::acquire(lockFile, kClosingBarPatience);
    if (m_lock.state() != platform::InstanceLock::State::HeldByOther)
        return true;
    const long long holder = m_lock.holder();
    QString message = QStringLiteral("A bar for \"%1\" is already running").arg(dataDir);
    if (platform::sendRaiseRequest(holder))
        message += QStringLiteral(" (process %1); it was brought to the front.").arg(holder);
    else
        message += QLatin1Char('.');
    std::fprintf(stderr, "Trellane: %s\n", qUtf8Printable(message));
    std::fflush(stderr);
    return false;
}

void OneBar::listen(std::function<void()> bringToFront)
{
    if (m_lock.state() == platform::InstanceLock::State::Held)
        platform::listenForRaiseRequests(std::move(bringToFront));
}

void OneBar::release()
{
    m_lock.release();
}

} // namespace app
