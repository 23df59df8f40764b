// The set-up's mark in a new user's data directory: the first start takes it away and shows
// the bar; a mark that cannot be taken away shows nothing, at this start or any later one.
#include "store/firststart.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class FirstStart : public ::testing::Test {
protected:
    QString mark() const { return dir.filePath(QString::fromLatin1(store::kFirstStartMarkName)); }
    QTemporaryDir dir;
};

TEST_F(FirstStart, OnlyTheStartThatTakesTheMarkAwayShowsTheBar)
{
    testsupport::writeFile(mark(), "");
    EXPECT_TRUE(store::takeFirstStartMark(dir.path()));
    EXPECT_FALSE(QFileInfo::exists(mark()));
    EXPECT_FALSE(store::takeFirstStartMark(dir.path()));
    // No data directory names no mark, even where the root folder would hold one.
    EXPECT_FALSE(store::takeFirstStartMark(QString()));
}

TEST_F(FirstStart, AMarkThatCannotBeTakenAwayShowsNothing)
{
    // A folder in its place cannot be removed as a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(store::kFirstStartMarkName) + "/x"));
    EXPECT_FALSE(store::takeFirstStartMark(dir.path()));
    EXPECT_TRUE(QFileInfo(mark()).isDir());
    testsupport::removeTree(mark());

    // A data directory the user may not write to keeps its mark: the bar never shows at every
    // start.
    testsupport::writeFile(mark(), "");
    testsupport::handToUnprivilegedUser(dir.path());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    const QString shown = testsupport::runInChild({.unprivileged = true, .fileSizeLimit = {}}, [&] {
        return store::takeFirstStartMark(dir.path()) ? QStringLiteral("shown") : QString();
    });
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(shown, QString());
    EXPECT_TRUE(QFileInfo::exists(mark()));
}

} // namespace
