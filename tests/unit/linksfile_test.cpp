#include "platform/rtl/errors.h"
#include "store/linksfile.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class LinksFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("links.dat")); }
    QTemporaryDir dir;
};

TEST_F(LinksFile, AppendRewritesWithCrLfAndAllowsDuplicates)
{
    testsupport::writeFile(path(), "/a\n/b"); // another editor's LF ends, no final line end
    store::appendLink(dir.path(), "/c d ");
    store::appendLink(dir.path(), "/c d ");
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/a\r\n/b\r\n/c d \r\n/c d \r\n"));
    EXPECT_EQ(store::readLinks(dir.path()).count(), 4);
}

TEST_F(LinksFile, RemoveTakesTheTilesOwnLineOfTheFileAsItIsNow)
{
    testsupport::writeFile(path(), "/0\r\n/1\r\n/2\r\n/3\r\n/4\r\n");
    const platform::StringList left = store::removeLink(dir.path(), 2, "/2");
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/0\r\n/1\r\n/3\r\n/4\r\n"));
    EXPECT_EQ(left.text(), testsupport::readFile(path()));

    // A line inserted above since the tile was made: its own line goes, one further down.
    testsupport::writeFile(path(), "/new\n/0\n/1\n/2\n");
    store::removeLink(dir.path(), 1, "/1");
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/new\r\n/0\r\n/2\r\n"));

    // No line holds the path any more: reported, and the file is not written.
    testsupport::writeFile(path(), "/0\n");
    try {
        store::removeLink(dir.path(), 1, "/1");
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Cannot find link \"/1\" in file \"%1\"").arg(path()));
    }
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/0\n"));
}

// Appends "/appended/<n>" lines the way a script's `echo >> links.dat` does, as fast as it
// can, until it is stopped; returns the process.
pid_t startAppender(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int n = 0;; ++n) {
            const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            const QByteArray line = "/appended/" + QByteArray::number(n) + "\r\n";
            if (fd < 0 || ::write(fd, line.constData(), line.size()) != line.size())
                ::_exit(1);
            ::close(fd);
            ::usleep(500);
        }
    }
    return pid;
}

QList<QByteArray> appendedLines(const QList<QByteArray>& lines)
{
    QList<QByteArray> appended;
    for (const QByteArray& line : lines)
        if (line.startsWith("/appended/"))
            appended.append(line);
    return appended;
}

TEST_F(LinksFile, NoLineThatSomebodyElseAppendsMeanwhileIsLost)
{
    testsupport::writeFile(path(), "/first\r\n");
    const pid_t appender = startAppender(path());
    for (int i = 0; i < 60; ++i) {
        const QByteArray ours = "/ours/" + QByteArray::number(i);
        store::appendLink(dir.path(), ours);
        if (i % 2 == 1) // every other one is deleted again, by its place at the end
            store::removeLink(dir.path(), store::readLinks(dir.path()).count() - 1, ours);
    }
    ::kill(appender, SIGKILL);
    ::waitpid(appender, nullptr, 0);

    const QList<QByteArray> lines = store::readLinks(dir.path()).lines();
    // The appender's lines, each once: none went missing in a replace. (One that reached the
    // old file in the very moment of a replace may land a line or two later than written.)
    QList<QByteArray> appended = appendedLines(lines);
    ASSERT_FALSE(appended.isEmpty());
    std::sort(appended.begin(), appended.end(), [](const QByteArray& a, const QByteArray& b) {
        return a.mid(10).toInt() < b.mid(10).toInt();
    });
    for (qsizetype n = 0; n < appended.size(); ++n)
        ASSERT_EQ(appended[n], "/appended/" + QByteArray::number(n));
    QList<QByteArray> ours;
    for (const QByteArray& line : lines)
        if (!line.startsWith("/appended/"))
            ours.append(line);
    QList<QByteArray> expected{"/first"};
    for (int i = 0; i < 60; i += 2)
        expected.append("/ours/" + QByteArray::number(i));
    EXPECT_EQ(ours, expected);
}

TEST_F(LinksFile, TwoWritersOfOursNeverInterleave)
{
    testsupport::writeFile(path(), "");
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            for (int i = 0; i < 100; ++i)
                store::appendLink(dir.path(),
                                  "/w" + QByteArray::number(w) + "/" + QByteArray::number(i));
            ::_exit(0);
        }
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ::waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QList<QByteArray> lines = store::readLinks(dir.path()).lines();
    EXPECT_EQ(lines.size(), 200);
    for (int w = 0; w < 2; ++w) {
        QList<QByteArray> own;
        for (const QByteArray& line : lines)
            if (line.startsWith("/w" + QByteArray::number(w) + "/"))
                own.append(line);
        ASSERT_EQ(own.size(), 100) << w;
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(own[i], "/w" + QByteArray::number(w) + "/" + QByteArray::number(i));
    }
}

TEST_F(LinksFile, SeveralAppendedInOneWrite)
{
    testsupport::writeFile(path(), "/a\n");
    store::appendLinks(dir.path(), {"/b", "/caf\xe9 \xff", "/b"});
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/a\r\n/b\r\n/caf\xe9 \xff\r\n/b\r\n"));
}

TEST_F(LinksFile, APathThatIsNoSingleLineIsNotAdded)
{
    testsupport::writeFile(path(), "/a\r\n");
    for (const QByteArray& bad :
         {QByteArray("/b\nc"), QByteArray("/b\rc"), QByteArray("/b\0c", 4)}) {
        EXPECT_THROW(store::appendLink(dir.path(), bad), platform::Exception);
        // Several at once are taken all or none.
        EXPECT_THROW(store::appendLinks(dir.path(), {"/ok", bad}), platform::Exception);
        EXPECT_EQ(testsupport::readFile(path()), QByteArray("/a\r\n"));
    }
}

TEST_F(LinksFile, MoveTakesTheTilesLineToItsNewPlace)
{
    struct Move {
        const char* label;
        QByteArray before;
        qsizetype from;
        QByteArray path;
        qsizetype to;
        QByteArray after;
        qsizetype line;
    };
    const Move moves[] = {
        {"first to third", "/0\r\n/1\r\n/2\r\n/3\r\n", 0, "/0", 2, "/1\r\n/2\r\n/0\r\n/3\r\n", 2},
        {"last to first", "/0\n/1\n/2", 2, "/2", 0, "/2\r\n/0\r\n/1\r\n", 0},
        // A line added above since the bar was made: the link moves as far, from its own line.
        {"line added above", "/new\n/0\n/1\n/2\n", 0, "/0", 2, "/new\r\n/1\r\n/2\r\n/0\r\n", 3},
        // Lines removed since: it moves no further than the file's end.
        {"file shortened", "/1\n/0\n", 0, "/0", 5, "/1\r\n/0\r\n", 1},
        {"to the front past the start", "/a\n/0\n/b\n", 3, "/0", 0, "/0\r\n/a\r\n/b\r\n", 0},
        {"bytes that are no text", "/\xff\n/x\n", 0, "/\xff", 1, "/x\r\n/\xff\r\n", 1},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.label);
        testsupport::writeFile(path(), m.before);
        const store::MovedLink moved = store::moveLink(dir.path(), m.from, m.path, m.to);
        EXPECT_EQ(testsupport::readFile(path()), m.after);
        EXPECT_EQ(moved.links.text(), m.after);
        EXPECT_EQ(moved.line, m.line);
    }

    // The link is gone from the file: reported, and the file is not written.
    testsupport::writeFile(path(), "/0\n/2\n");
    try {
        store::moveLink(dir.path(), 1, "/1", 0);
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Cannot find link \"/1\" in file \"%1\"").arg(path()));
    }
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/0\n/2\n"));
}

// A NUL ends what is read; every write gives back the bytes from the NUL on, as they were.
TEST_F(LinksFile, EveryWriteKeepsWhatFollowsANul)
{
    const QByteArray unread("\0junk\r\n/d\r\n\xff", 11);
    const QByteArray file = QByteArray("/a\r\n/b\r\n/c") + unread;
    struct Write {
        const char* label;
        std::function<void()> write;
        QByteArray lines;
    };
    const Write writes[] = {
        {"append", [&] { store::appendLink(dir.path(), "/e"); }, "/a\r\n/b\r\n/c\r\n/e\r\n"},
        {"append several",
         [&] {
             store::appendLinks(dir.path(), {"/e", "/f"});
         },
         "/a\r\n/b\r\n/c\r\n/e\r\n/f\r\n"},
        {"remove", [&] { store::removeLink(dir.path(), 1, "/b"); }, "/a\r\n/c\r\n"},
        {"move", [&] { store::moveLink(dir.path(), 0, "/a", 2); }, "/b\r\n/c\r\n/a\r\n"},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.label);
        testsupport::writeFile(path(), file);
        w.write();
        EXPECT_EQ(testsupport::readFile(path()), w.lines + unread);
    }
    // A file that starts with its NUL has no lines, and keeps all its bytes.
    testsupport::writeFile(path(), unread);
    store::appendLink(dir.path(), "/e");
    EXPECT_EQ(testsupport::readFile(path()), "/e\r\n" + unread);
    EXPECT_EQ(store::readLinks(dir.path()).lines(), QList<QByteArray>{"/e"});
}

TEST(LineToRemove, TheTilesLineElseTheNearestThatHoldsItsPath)
{
    const QList<QByteArray> lines{"/a", "/b", "/a", "/c", "/a", "/b", "/\xff", ""};
    const struct {
        qsizetype index;
        QByteArray path;
        std::optional<qsizetype> line;
    } cases[] = {
        {1, "/b", 1}, // still where it was
        {0, "/a", 0},
        {3, "/a", 2}, // 2 and 4 are as near: the earlier one
        {5, "/a", 4},
        {0, "/b", 1},
        {4, "/b", 5},
        {2, "/c", 3},
        {40, "/b", 5}, // the file shrank below the index
        {-1, "/a", 0},
        {0, "/\xff", 6},                    // bytes that are no text match byte for byte
        {0, "/\xef\xbf\xbd", std::nullopt}, // not the replacement character they decode to
        {1, "/B", std::nullopt},            // case counts
        {1, "/b ", std::nullopt},           // so do blanks
        {2, "", 7},
        {0, "/d", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.path.toStdString());
        EXPECT_EQ(store::lineToRemove(lines, c.index, c.path), c.line);
    }
    EXPECT_EQ(store::lineToRemove({}, 0, "/a"), std::nullopt);
}

TEST_F(LinksFile, MissingFileIsReportedAndNotCreated)
{
    const QString expected =
        QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path());
    for (auto operation : {+[](const QString& d) { store::appendLink(d, "/x"); },
                           +[](const QString& d) { store::removeLink(d, 0, "/x"); },
                           +[](const QString& d) { store::readLinks(d); }}) {
        try {
            operation(dir.path());
            ADD_FAILURE();
        } catch (const platform::EFOpenError& e) {
            EXPECT_EQ(e.message(), expected);
        }
        EXPECT_FALSE(QFile::exists(path()));
    }
}

} // namespace
