#include "platform/system/instancelock.h"
#include "platform/system/lockfolder.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using State = platform::InstanceLock::State;

// A child forked without exec shares its parent's open lock, which the program's own children
// never do (the lock is closed on exec): the child lets go of its copy first.
void closeInheritedCopies(const QString& path)
{
    struct stat file {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0);
    for (int fd = 3; fd < 1024; ++fd) {
        struct stat open {};
        if (::fstat(fd, &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino)
            ::close(fd);
    }
}

class InstanceLock : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("bar.lock"));
};

TEST_F(InstanceLock, OneHolderAtATimeWhoSaysWhoItIs)
{
    platform::InstanceLock first = platform::InstanceLock::acquire(path, 0ms);
    ASSERT_EQ(first.state(), State::Held);
    EXPECT_EQ(testsupport::readFile(path), QByteArray::number(::getpid()) + '\n');

    // Another holder in another process (a lock of another open file counts the same).
    const platform::InstanceLock second = platform::InstanceLock::acquire(path, 0ms);
    EXPECT_EQ(second.state(), State::HeldByOther);
    EXPECT_EQ(second.holder(), ::getpid());

    first.release();
    EXPECT_EQ(platform::InstanceLock::acquire(path, 0ms).state(), State::Held);
}

// The file of a holder that died names a process that holds nothing: the file is taken over,
// and the id in it is never taken for the holder's.
TEST_F(InstanceLock, AnIdThatHoldsNothingIsNotTheHolder)
{
    testsupport::writeFile(path, QByteArray::number(::getppid()) + '\n');
    platform::InstanceLock taken = platform::InstanceLock::acquire(path, 0ms);
    ASSERT_EQ(taken.state(), State::Held);
    EXPECT_EQ(testsupport::readFile(path), QByteArray::number(::getpid()) + '\n');

    testsupport::writeFile(path, QByteArray::number(::getppid()) + '\n'); // a stale id again
    const platform::InstanceLock other = platform::InstanceLock::acquire(path, 50ms);
    EXPECT_EQ(other.state(), State::HeldByOther);
    EXPECT_EQ(other.holder(), 0);
}

// A holder that started the process asking is about to close (a program restarting itself):
// it is waited for.
TEST_F(InstanceLock, AProcessStartedByTheHolderWaitsForItToLetGo)
{
    platform::InstanceLock parent = platform::InstanceLock::acquire(path, 0ms);
    ASSERT_EQ(parent.state(), State::Held);
    std::thread closing([&parent] {
        std::this_thread::sleep_for(300ms);
        parent.release();
    });
    const QString child = testsupport::runInChild({}, [this] {
        closeInheritedCopies(path);
        const platform::InstanceLock lock = platform::InstanceLock::acquire(path, 10s);
        return lock.state() == State::Held ? QStringLiteral("held") : QStringLiteral("not held");
    });
    closing.join();
    EXPECT_EQ(child, QStringLiteral("held"));

    // One that does not let go in time is left as the holder.
    platform::InstanceLock again = platform::InstanceLock::acquire(path, 0ms);
    ASSERT_EQ(again.state(), State::Held);
    const QString impatient = testsupport::runInChild({}, [this] {
        closeInheritedCopies(path);
        const platform::InstanceLock lock = platform::InstanceLock::acquire(path, 100ms);
        return lock.state() == State::HeldByOther ? QString::number(lock.holder()) : QString();
    });
    EXPECT_EQ(impatient, QString::number(::getpid()));
}

// Nobody else may hold the lock: a file that others could open (and so lock), or one of
// another user's, is made anew, the user's own and closed to others.
TEST_F(InstanceLock, AFileThatOthersCouldHoldIsMadeAnew)
{
    const QByteArray name = QFile::encodeName(path);
    testsupport::writeFile(path, "planted\n");
    ASSERT_EQ(::chmod(name.constData(), 0666), 0);
    // Another name keeps the planted file, so that it can be told from a new one.
    const QByteArray kept = name + ".kept";
    ASSERT_EQ(::link(name.constData(), kept.constData()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    platform::InstanceLock lock = platform::InstanceLock::acquire(path, 0ms);
    ASSERT_EQ(lock.state(), State::Held);
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, ::geteuid());
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    EXPECT_EQ(testsupport::readFile(path), QByteArray::number(::getpid()) + '\n');
    EXPECT_EQ(testsupport::readFile(QFile::decodeName(kept)), QByteArray("planted\n"));
}

TEST_F(InstanceLock, NoLockWhereNoFileCanBeMade)
{
    const platform::InstanceLock lock =
        platform::InstanceLock::acquire(folder.filePath(QStringLiteral("missing/bar.lock")), 0ms);
    EXPECT_EQ(lock.state(), State::Unavailable);
}

// Lock folders: the user's own, writable by nobody else, never a link.
TEST(LockFolder, OnlyAFolderOfTheUsersOwnClosedToOthersIsTaken)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_EQ(::mkdir(QFile::encodeName(at("open")).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(at("open")).constData(), 01777), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(at("group")).constData(), 0770), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(at("group")).constData(), 0770), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(at("own")).constData(), 0700), 0);
    ASSERT_EQ(::symlink("own", QFile::encodeName(at("link")).constData()), 0);

    EXPECT_EQ(platform::firstPrivateFolder(
                  {at("missing"), at("open"), at("group"), at("link"), at("own")}),
              at("own"));
    EXPECT_EQ(platform::firstPrivateFolder({at("open"), at("link")}), QString());
    // One that is missing is made when asked, closed to others whatever the umask.
    const mode_t mask = ::umask(0);
    EXPECT_EQ(platform::firstPrivateFolder({at("open"), at("made")}, {at("made")}), at("made"));
    ::umask(mask);
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(at("made")).constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);

    // A folder another user made first, and one of ours given away, are passed over.
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";
    ASSERT_EQ(::mkdir(QFile::encodeName(at("planted")).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(at("planted")).constData(), 65534, 65534), 0);
    EXPECT_EQ(platform::firstPrivateFolder({at("planted"), at("made")}, {at("planted")}),
              at("made"));
}

} // namespace
