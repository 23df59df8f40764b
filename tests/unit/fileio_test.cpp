/*
 * Checks that writing a data file either succeeds or leaves the old content, and that reading
 * refuses what is not a regular file. The fixture puts one known file into a folder; the tests
 * then take away permissions, limit the file size or add links, and run the writers, in a forked
 * child where a limit or another user is needed. Afterwards they look at the content and at the
 * folder's list of names. The last test kills a writer in the middle of its work and checks the
 * cleaning up.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/fileio.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/textfile.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::ChildOptions;
using testsupport::readFile;
using testsupport::runInChild;
using testsupport::writeFile;

namespace {

// 31 bytes with CRLF line ends, which is also how StringList writes its lines.
const QByteArray kOld = "/home/u/first\r\n/home/u/second\r\n";

// Holds links.dat with the content above and the two writers under test. They return an empty text
// on success, as runInChild expects; their failures are exceptions.
class WriteFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("links.dat"));
        writeFile(path, kOld);
        // The folder and the file are handed over one by one, the file only after it exists. The
        // unprivileged child must be able to write to both, so that a refusal comes from the mode
        // a test sets.
        testsupport::handToUnprivilegedUser(dir.path());
        testsupport::handToUnprivilegedUser(path);
    }
    // The three writers of the data files, each adding a line's worth of bytes.
    static QString saveList(const QString& path)
    {
        // 46 bytes in all, more than the old content and more than the 16-byte limit used below.
        platform::StringList({"/home/u/first", "/home/u/second", "/home/u/third"}).saveToFile(path);
        return QString();
    }
    static QString saveText(const QString& path)
    {
        // Long enough to run into the same limit.
        platform::rewriteTextFile(path, QByteArray(200, '7'));
        return QString();
    }
    void expectUnchanged()
    {
        EXPECT_EQ(readFile(path), kOld);
        // The list includes hidden files, so a temporary file whose name starts with a dot shows
        // up too.
        EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList{QStringLiteral("links.dat")})
            << "a temporary file was left behind";
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(WriteFaults, ReadOnlyFileKeepsItsContent)
{
    // The folder stays writable, so a writer that makes a new file and renames it over the old one
    // would succeed. The refusal must therefore come from a check of the file itself.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const QString error = runInChild({.unprivileged = true, .fileSizeLimit = {}}, [&] { return saveList(path); });
    // The two writers report the same failure in different words: the list names the file and adds
    // the system's text, the text file gives only the text of its error code.
    EXPECT_EQ(error, QStringLiteral("Cannot create file \"%1\". Permission denied").arg(path));
    expectUnchanged();
    EXPECT_EQ(runInChild({.unprivileged = true, .fileSizeLimit = {}}, [&] { return saveText(path); }),
              QStringLiteral("File access denied"));
    expectUnchanged();
}

// The superuser may write any file, yet a file that no one may write stays as it is.
TEST_F(WriteFaults, ReadOnlyFileKeepsItsContentAlsoForTheSuperuser)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // With default options the child keeps the user of the test. If that is root, the system would
    // let the write through, so the writer has to look at the mode itself.
    EXPECT_EQ(runInChild({}, [&] { return saveList(path); }),
              QStringLiteral("Cannot create file \"%1\". Permission denied").arg(path));
    expectUnchanged();
    EXPECT_EQ(runInChild({}, [&] { return saveText(path); }), QStringLiteral("File access denied"));
    expectUnchanged();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask leaves the permission bits and drops the file type.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(WriteFaults, ReadOnlyFolderIsWrittenInPlaceUnlessTheFileIsReadOnlyToo)
{
    // A folder the user may not write to holds a file they may write: written in place.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    // With mode 0555 the child cannot create a temporary file in the folder, which leaves writing
    // into the existing file as the only way.
    const ChildOptions user{.unprivileged = true, .fileSizeLimit = {}};
    EXPECT_EQ(runInChild(user, [&] { return saveList(path); }), QString());
    EXPECT_EQ(readFile(path), QByteArray("/home/u/first\r\n/home/u/second\r\n/home/u/third\r\n"));
    EXPECT_EQ(runInChild(user, [&] { return saveText(path); }), QString());
    EXPECT_EQ(readFile(path), QByteArray(200, '7'));
    EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList{QStringLiteral("links.dat")});

    writeFile(path, kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // The result is kept first and the folder's mode put back before any check, since an ordinary
    // user needs write permission on the folder to remove it at the end.
    const QString error = runInChild(user, [&] { return saveList(path); });
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(error, QStringLiteral("Cannot create file \"%1\". Permission denied").arg(path));
    expectUnchanged();
}

TEST_F(WriteFaults, AFileWithSeveralNamesStaysOneFile)
{
    const QString other = dir.filePath(QStringLiteral("other-name"));
    // A second hard link: renaming a new file over one name would leave the other with the old
    // content. Reading through the other name and a link count of 2 show that it is still one
    // file.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    saveList(path);
    const QByteArray written("/home/u/first\r\n/home/u/second\r\n/home/u/third\r\n");
    EXPECT_EQ(readFile(other), written);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);

    // Written in place, a full disk still leaves the old content, and a shorter content
    // leaves no tail of the longer one.
    const ChildOptions full{.unprivileged = false, .fileSizeLimit = 16};
    // The old content is 46 bytes here and the limit 16, so the write of 200 bytes breaks off
    // after it has begun. The old bytes must be back afterwards, read through the first name.
    EXPECT_EQ(runInChild(full, [&] { return saveText(other); }), QStringLiteral("Disk full"));
    EXPECT_EQ(readFile(path), written);
    // 5 bytes over 46: the file has to be cut to its new length.
    platform::rewriteTextFile(other, "short");
    EXPECT_EQ(readFile(path), QByteArray("short"));
    EXPECT_EQ(testsupport::filesIn(dir.path()),
              (QStringList{QStringLiteral("links.dat"), QStringLiteral("other-name")}));
}

TEST_F(WriteFaults, FullDiskKeepsTheFile)
{
    // A file-size limit below the new content makes the write fail half way, as a full disk does.
    const ChildOptions full{.unprivileged = false, .fileSizeLimit = 16};
    // Going over the limit gives the system's error "File too large", which the list passes on as
    // it is, while the text writer turns it into its own "Disk full".
    EXPECT_EQ(runInChild(full, [&] { return saveList(path); }),
              QStringLiteral("Cannot create file \"%1\". File too large").arg(path));
    expectUnchanged();
    EXPECT_EQ(runInChild(full, [&] { return saveText(path); }), QStringLiteral("Disk full"));
    expectUnchanged();
}

TEST_F(WriteFaults, AWriteKeepsPermissionsAndFollowsLinks)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString link = dir.filePath(QStringLiteral("alias.dat"));
    ASSERT_TRUE(QFile::link(path, link));
    // Saving through the link must change its target. A rename onto the link's own name would put
    // a plain file in its place and leave links.dat as it was.
    saveList(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(path), QByteArray("/home/u/first\r\n/home/u/second\r\n/home/u/third\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // A replacement file starts with a mode of its own, so the writer has to carry 0640 over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ReadRegularFile, RefusesWhatCouldBlockOrNeverEnd)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // A FIFO without a writer blocks on opening, and /dev/zero never comes to an end. The second
    // is reached through a link, so the type of the target has to be checked, not that of the
    // link. All three ways of reading must refuse both.
    for (const QString& path : {fifo, zero}) {
        const auto read = platform::readRegularFile(path);
        EXPECT_EQ(read.error, platform::kNotRegularFile) << path.toStdString();
        EXPECT_THROW(platform::TextNumberReader::open(path), platform::EInOutError);
        platform::StringList list;
        try {
            list.loadFromFile(path);
            ADD_FAILURE();
        } catch (const platform::EFOpenError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"%1\". Not a regular file").arg(path));
        }
    }
    // Writing over a FIFO must not block either.
    EXPECT_EQ(platform::writeFileSafely(fifo, "x").error, platform::kNotRegularFile);
}

TEST(AbandonedTemporaries, WhatADeadWriterLeftGoesAndNothingElse)
{
    QTemporaryDir dir;
    const QString links = dir.filePath(QStringLiteral("links.dat"));
    // 8 MiB, so that each write takes long enough for a kill to land inside it.
    writeFile(links, QByteArray(8 << 20, 'x'));
    // A writer killed while it writes a large file leaves its temporary file behind.
    QString leftover;
    // The wait grows by 3 ms with each attempt, from 20 ms to 167 ms at the fiftieth, so that the
    // kill hits a different point each time. The loop stops at the first leftover.
    for (int attempt = 0; attempt < 50 && leftover.isEmpty(); ++attempt) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            // The child never leaves this loop by itself. SIGKILL cannot be caught, so it gets no
            // chance to remove its temporary file.
            for (;;)
                platform::writeFileSafely(links, QByteArray(8 << 20, 'y'));
        }
        ::usleep(static_cast<useconds_t>(20000 + attempt * 3000));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        // Looked for only after the writer has been waited for, when it can no longer create or
        // rename anything.
        for (const QString& name : testsupport::filesIn(dir.path()))
            if (name.startsWith(QLatin1String(".links.dat.trellane-")))
                leftover = name;
    }
    ASSERT_FALSE(leftover.isEmpty()) << "no kill landed inside a write";

    // Names that only look alike (a user's backups, another program's temporary files), and
    // the temporary file of a writer still at work, stay.
    const QStringList others = {QStringLiteral(".links.dat.bak"),
                                QStringLiteral(".links.dat.trellane-ABC12"),
                                QStringLiteral(".notes.txt.trellane-ABC123"),
                                QStringLiteral("links.dat.trellane-ABC123"),
                                QStringLiteral(".links.dat.backup"),
                                QStringLiteral(".option.cfg.old123"),
                                QStringLiteral(".links.dat.AbC123"),
                                QStringLiteral(".option.cfg.trellane-busy01")};
    for (const QString& name : others)
        writeFile(dir.filePath(name), "keep");
    const QString busy = dir.filePath(QStringLiteral(".option.cfg.trellane-busy01"));
    // This name fits the pattern for option.cfg in full, so only the lock held here keeps it from
    // being removed.
    const int held = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t checker = ::fork(); // flock is per open file: ask from another process
    if (checker == 0) {
        // Only temporary files of the names listed are candidates; the one for notes.txt stays
        // because notes.txt is not among them.
        platform::removeAbandonedTemporaries(
            dir.path(), {QStringLiteral("links.dat"), QStringLiteral("option.cfg")});
        ::_exit(0);
    }
    ::waitpid(checker, nullptr, 0);
    ::close(held);

    QStringList expected = others;
    expected << QStringLiteral("links.dat");
    // The lists are compared position by position, and the names above are in no sorted order.
    expected.sort();
    EXPECT_EQ(testsupport::filesIn(dir.path()), expected);
    const QByteArray content = readFile(links);
    // Whichever write was cut short, the file is wholly the old content or wholly the new, never a
    // mixture or a part.
    EXPECT_TRUE(content == QByteArray(8 << 20, 'x') || content == QByteArray(8 << 20, 'y'));
}

} // namespace
