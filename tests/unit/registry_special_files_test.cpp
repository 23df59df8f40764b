// The settings store that names the data directory, when something other than a file stands
// where its files are looked for: opening the key and reading it must not block, and find
// nothing.
#include "platform/rtl/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class RegistrySpecialFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        QDir().mkpath(config.filePath(QStringLiteral("Vorskar")));
    }
    // The application's file, and the organisation's file that QSettings also reads.
    QString appFile() const { return config.filePath(QStringLiteral("Vorskar/Trellane.conf")); }
    QString orgFile() const { return config.filePath(QStringLiteral("Vorskar.conf")); }

    // Opens the key and reads the value on a thread of its own. A reader stuck on a FIFO is
    // set free by opening the FIFO's other end, so that a failing test still ends.
    QString readWithoutBlocking(const QString& fifo, bool& blocked)
    {
        std::atomic<bool> done{false};
        QString value;
        std::thread reader([&] {
            key.openKey();
            value = key.readString(QStringLiteral("inDir"));
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        blocked = !done;
        while (!done) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(10ms);
        }
        reader.join();
        return value;
    }

    QTemporaryDir config;
    platform::UserRegistry key{QStringLiteral("Vorskar"), QStringLiteral("Trellane")};
};

TEST_F(RegistrySpecialFile, FifoIsNotWaitedFor)
{
    for (const QString& fifo : {appFile(), orgFile()}) {
        QFile::remove(appFile());
        QFile::remove(orgFile());
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        bool blocked = false;
        EXPECT_EQ(readWithoutBlocking(fifo, blocked), QString()) << fifo.toStdString();
        EXPECT_FALSE(blocked) << "waited for a writer on " << fifo.toStdString();
    }
}

TEST_F(RegistrySpecialFile, FolderDeviceAndLoopReadNothing)
{
    const std::pair<const char*, bool (*)(const QString&)> kinds[] = {
        {"folder", [](const QString& path) { return QDir().mkpath(path); }},
        {"/dev/zero", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"loop", [](const QString& path) { return QFile::link(path, path); }},
    };
    for (const auto& [kind, make] : kinds) {
        QDir(appFile()).removeRecursively();
        QFile::remove(appFile());
        ASSERT_TRUE(make(appFile())) << kind;
        bool blocked = false;
        EXPECT_EQ(readWithoutBlocking(appFile(), blocked), QString()) << kind;
        EXPECT_FALSE(blocked) << kind;
    }
}

} // namespace
