/*
 * Checks how a dropped list of URIs becomes the paths of new links, and which action a drop is
 * given. The paths are bytes, as file names on disk need not be text. droppedLinkPaths either
 * returns all paths in the order of the list or throws an error that quotes the entry it refuses.
 */
#include "panel/droppedlinks.h"
#include "platform/rtl/errors.h"

#include <gtest/gtest.h>

namespace {

using panel::droppedLinkPaths;

TEST(DroppedLinks, LocalUrlsGiveTheirPathsBytesInOrder)
{
    struct Case {
        const char* label;
        QByteArray uriList;
        QList<QByteArray> paths;
    };
    // Escapes become single bytes, so %E9 is the byte E9 whether or not that makes valid UTF-8. A
    // query or fragment is cut off before decoding, which is why "c%23d" keeps its "#" as "/c#d".
    // A folder loses its last slash, but the root stays "/".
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
    // In the first case "/a" alone would be fine, but the second entry refuses the list as a
    // whole. Line breaks and NUL are looked for after decoding, so "%0A" is caught, and the
    // message shows the decoded path. A host other than localhost is refused too.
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
            // Reached only when the list was wrongly accepted.
            ADD_FAILURE();
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(DroppedLinks, TakenAsALinkOrACopyNeverAsAMove)
{
    // A link is preferred, then a copy. A source that offers only a move gets no action, since
    // after a move it may delete the original that the link would point to.
    EXPECT_EQ(panel::dropActionFor(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction),
              Qt::LinkAction);
    EXPECT_EQ(panel::dropActionFor(Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
    EXPECT_EQ(panel::dropActionFor(Qt::MoveAction), std::nullopt);
}

} // namespace
