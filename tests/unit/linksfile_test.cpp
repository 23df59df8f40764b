#include "platform/rtl/errors.h"
#include "store/linksfile.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST_F(LinksFile, SeveralAppendedInOneWrite)
{
    testsupport::writeFile(path(), "/a\n");
    store::appendLinks(dir.path(), {"/b", "/caf\xe9 \xff", "/b"});
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/a\r\n/b\r\n/caf\xe9 \xff\r\n/b\r\n"));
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
