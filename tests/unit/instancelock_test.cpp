#include "platform/system/instancelock.h"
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

TEST_F(InstanceLock, NoLockWhereNoFileCanBeMade)
{
    const platform::InstanceLock lock =
        platform::InstanceLock::acquire(folder.filePath(QStringLiteral("missing/bar.lock")), 0ms);
    EXPECT_EQ(lock.state(), State::Unavailable);
}

} // namespace
