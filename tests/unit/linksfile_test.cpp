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
