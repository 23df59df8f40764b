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
    store::appendLink(dir.path(), QStringLiteral("/c d "));
    store::appendLink(dir.path(), QStringLiteral("/c d "));
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/a\r\n/b\r\n/c d \r\n/c d \r\n"));
    EXPECT_EQ(store::readLinks(dir.path()).count(), 4);
}

TEST_F(LinksFile, RemoveTakesTheLineOfTheFileAsItIsNow)
{
    testsupport::writeFile(path(), "/0\r\n/1\r\n/2\r\n/3\r\n/4\r\n");
    store::removeLink(dir.path(), 2);
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/0\r\n/1\r\n/3\r\n/4\r\n"));

    testsupport::writeFile(path(), "/0\r\n");
    try {
        store::removeLink(dir.path(), 1);
        ADD_FAILURE();
    } catch (const platform::EStringListError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (1)"));
    }
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("/0\r\n")); // not written
}

TEST_F(LinksFile, MissingFileIsReportedAndNotCreated)
{
    const QString expected =
        QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path());
    for (auto operation : {+[](const QString& d) { store::appendLink(d, QStringLiteral("/x")); },
                           +[](const QString& d) { store::removeLink(d, 0); },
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
