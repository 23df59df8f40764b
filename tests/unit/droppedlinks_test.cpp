/*
 * Checks how the URI list of a drop becomes a list of paths, and which drop action is chosen. The
 * syntax tests go through a helper that declares every path a file, so their paths need not exist.
 * A later test uses the real file system with files, folders, links and a FIFO. In both, one item
 * that cannot be taken makes the whole list fail with an exception that names it.
 */
#include "panel/droppedlinks.h"
#include "platform/rtl/errors.h"

#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The URL syntax alone: every path names a file.
QList<QByteArray> droppedLinkPaths(QByteArrayView uriList)
{
    // The second argument stands in for the lookup on disk, so that only parsing decides the
    // result.
    return panel::droppedLinkPaths(uriList,
                                   [](const QByteArray&) { return platform::PathKind::File; });
}

TEST(DroppedLinks, LocalUrlsGiveTheirPathsBytesInOrder)
{
    struct Case {
        const char* label;
        QByteArray uriList;
        QList<QByteArray> paths;
    };
    const Case cases[] = {
        {"two lines",
         "file:///tmp/a%20b.txt\r\nfile:///home/u/Docs\r\n",
         {"/tmp/a b.txt", "/home/u/Docs"}},
        {"bytes that are no text", "file:///d/caf%E9%20%ff\r\n", {"/d/caf\xe9 \xff"}},
        {"UTF-8 as it comes", "file:///d/%D0%AF/\xd0\xaf", {"/d/\xd0\xaf/\xd0\xaf"}},
        {"localhost, upper case, one slash",
         "file://localhost/a\r\nFILE:///b\r\nfile:/c\r\n",
         {"/a", "/b", "/c"}},
        {"a folder's slash", "file:///tmp/dir/\r\nfile:///\r\n", {"/tmp/dir", "/"}},
        {"LF ends, comments, blanks",
         "# from a file manager\n\nfile:///a\n  file:///b  \n",
         {"/a", "/b"}},
        {"query and fragment",
         "file:///a.html#part\r\nfile:///b?x=1\r\nfile:///c%23d\r\n",
         {"/a.html", "/b", "/c#d"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(droppedLinkPaths(c.uriList), c.paths);
    }
}

TEST(DroppedLinks, AnythingButALocalFileRefusesTheWholeDrop)
{
    // The first case starts with a good item, yet no path is returned. A host other than localhost
    // counts as not local. Line breaks and null bytes are looked for after decoding, so those
    // messages show the decoded path, while the others quote the item as it was dropped.
    const struct {
        QByteArray uriList;
        QString message;
    } cases[] = {
        {"file:///a\r\nhttp://example.com/b.txt\r\n",
         QStringLiteral("Only local files and folders can be added as links, not "
                        "\"http://example.com/b.txt\"")},
        {"file://server/share/c",
         QStringLiteral(
             "Only local files and folders can be added as links, not \"file://server/share/c\"")},
        {"/tmp/plain",
         QStringLiteral("Only local files and folders can be added as links, not \"/tmp/plain\"")},
        {"file:relative",
         QStringLiteral(
             "Only local files and folders can be added as links, not \"file:relative\"")},
        {"file:///a%0Ab", QStringLiteral("A link cannot hold a line break: \"/a\nb\"")},
        {"file:///a%0Db", QStringLiteral("A link cannot hold a line break: \"/a\rb\"")},
        {"file:///a%00b", QStringLiteral("A link cannot hold a line break: \"/a") + QChar(0) +
                              QStringLiteral("b\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uriList.toStdString());
        try {
            droppedLinkPaths(c.uriList);
            // Reached only when nothing was thrown; without it a list that was wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE();
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// What the file system holds at the path decides, links followed: only an existing regular
// file or folder is taken.
TEST(DroppedLinks, OnlyExistingFilesAndFoldersAreTaken)
{
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    testsupport::writeFile(dir.filePath(QStringLiteral("notes.txt")), "x");
    ASSERT_EQ(::mkdir((base + "/caf\xe9 \xff").constData(), 0755), 0);
    ASSERT_EQ(::mkfifo((base + "/pipe").constData(), 0644), 0);
    // A link to itself can never be resolved, so following it fails.
    ASSERT_EQ(::symlink("loop", (base + "/loop").constData()), 0);
    ASSERT_EQ(::symlink("notes.txt", (base + "/to-notes").constData()), 0);
    // The slash is exempt from encoding, so that the folder's path keeps its parts in the URL.
    const QByteArray url = "file://" + QByteArray(base).toPercentEncoding("/");

    // The overload without a lookup function asks the file system. A link is judged by its target
    // but returned under its own path, so to-notes is not replaced by notes.txt.
    const QList<QByteArray> taken = panel::droppedLinkPaths(
        url + "/notes.txt\r\n" + url + "/caf%E9%20%FF/\r\n" + url + "/to-notes\r\n");
    EXPECT_EQ(taken,
              (QList<QByteArray>{base + "/notes.txt", base + "/caf\xe9 \xff", base + "/to-notes"}));

    // Besides a missing file, a FIFO and a device, these hold paths too long for the system to
    // look up. The last one is PATH_MAX bytes plus the leading slash, with a second slash inside
    // it. On Linux /proc/self/mem has the type of a regular file, so the type alone would not
    // refuse it.
    const QByteArray refused[] = {
        url + "/missing",
        url + "/pipe",
        url + "/loop",
        "file:///dev/zero",
        "file:///proc/self/mem",
        "file:///" + QByteArray(200000, 'a'),
        "file:///" + QByteArray(PATH_MAX, 'a').replace(100, 1, "/"),
    };
    for (const QByteArray& item : refused) {
        SCOPED_TRACE(item.left(80).toStdString());
        try {
            // The good item in front shows that it is not returned when a later one is refused.
            panel::droppedLinkPaths(url + "/notes.txt\r\n" + item + "\r\n");
            ADD_FAILURE();
        } catch (const platform::Exception& e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("Only local files and folders can be added as links, not \"%1\"")
                    .arg(QString::fromUtf8(item)));
        }
    }
}

TEST(DroppedLinks, TakenAsALinkOrACopyNeverAsAMove)
{
    // Link wins over copy when both are offered. A source that offers only a move gets no action
    // at all, since taking it could lead the source to delete its file.
    EXPECT_EQ(panel::dropActionFor(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction),
              Qt::LinkAction);
    EXPECT_EQ(panel::dropActionFor(Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
    EXPECT_EQ(panel::dropActionFor(Qt::MoveAction), std::nullopt);
}

} // namespace
