// The handlers of drops, tile drags and the wheel; the end-to-end tests drive them with a
// real pointer.
#include "panel/geometry.h"
#include "panelfixture.h"
#include "platform/system/screen.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"

#include <sys/stat.h>

namespace {

using panel::HiddenTop;

class DragDrop : public PanelFixture {
protected:
    static QByteArray lines(int count)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "/tmp/link" + QByteArray::number(i) + "\r\n";
        return text;
    }
};

TEST_F(DragDrop, ADropAddsAllItsLinksOrNone)
{
    panel::TForm1& bar = startWithLinks("/tmp\r\n");
    bar.setTop(0);
    // A folder whose name is no valid text keeps its bytes.
    const QByteArray folder = QFile::encodeName(data.path()) + "/a b\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray url = "file://" + QFile::encodeName(data.path()) + "/a%20b%FF";
    EXPECT_TRUE(bar.FormDragDrop(&bar, "file:///usr\r\n" + url + "\r\n"));
    EXPECT_EQ(testsupport::readFile(path("links.dat")), "/tmp\r\n/usr\r\n" + folder + "\r\n");
    ASSERT_EQ(bar.TileCount, 3);
    EXPECT_EQ(bar.TileImages[2]->tag, 2);
    EXPECT_EQ(bar.LinkPaths[2], folder);
    EXPECT_EQ(bar.width(), panel::panelWidth(3, 50));
    EXPECT_EQ(bar.y(), HiddenTop); // as the add command leaves it

    const QByteArray before = testsupport::readFile(path("links.dat"));
    const QByteArray refused[] = {"file:///etc\r\nhttp://example.com/\r\n",
                                  "file:///etc\r\nfile:///no/such/file\r\n", "", "# nothing\r\n"};
    for (const QByteArray& uriList : refused) {
        platform::guarded([&] { EXPECT_FALSE(bar.FormDragDrop(&bar, uriList)); });
        EXPECT_EQ(testsupport::readFile(path("links.dat")), before);
        EXPECT_EQ(bar.TileCount, 3);
    }

    panel::TForm1& full = startWithLinks(lines(49));
    platform::guarded(
        [&] { full.FormDragDrop(&full, "file:///etc\r\nfile:///tmp\r\nfile:///usr\r\n"); });
    EXPECT_EQ(errors.last(), QStringLiteral("The bar has no room for more than 51 links."));
    EXPECT_EQ(testsupport::readFile(path("links.dat")), lines(49));
    EXPECT_TRUE(full.FormDragDrop(&full, "file:///etc\r\nfile:///tmp\r\n"));
    EXPECT_EQ(full.TileCount, panel::kMaxTiles);
}

TEST_F(DragDrop, ATileDraggedAlongTheBarMovesItsLine)
{
    panel::TForm1& bar = startWithLinks("/0\r\n/1\r\n/2\r\n/3\r\n");
    bar.setTop(0);
    const auto at = [&](int tile) {
        return bar.mapToGlobal(QPoint(panel::tileLeft(tile, 50) + 10, 30));
    };
    platform::TImage* first = bar.TileImages[0];
    bar.Image2StartDrag(first);
    EXPECT_FALSE(bar.Timer1->enabled()); // held down while dragged
    bar.Image2DragMove(first, at(2));
    EXPECT_EQ(first->x(), panel::tileLeft(2, 50)); // shown where it lands
    EXPECT_EQ(bar.TileImages[2]->x(), panel::tileLeft(1, 50));
    EXPECT_EQ(bar.Image11->x(), panel::tileLeft(2, 50) - 8);
    bar.Image2DragMove(first, at(2) + QPoint(0, 200)); // off the bar: all as they were
    EXPECT_EQ(first->x(), panel::tileLeft(0, 50));
    bar.Image2EndDrag(first, at(2));

    EXPECT_EQ(testsupport::readFile(path("links.dat")), QByteArray("/1\r\n/2\r\n/0\r\n/3\r\n"));
    ASSERT_EQ(bar.TileCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar.TileImages[i]->tag, i);
        EXPECT_EQ(bar.TileImages[i]->x(), panel::tileLeft(i, 50));
    }
    EXPECT_EQ(bar.LinkPaths[2], QByteArray("/0"));
    EXPECT_EQ(bar.CurrentLink, 2);
    EXPECT_EQ(bar.Image11->x(), panel::tileLeft(2, 50) - 8);
    EXPECT_EQ(bar.Top(), 0); // the bar stays down
    EXPECT_TRUE(bar.Timer1->enabled());

    // Released off the bar, or on its own place: nothing is written.
    const QByteArray before = testsupport::readFile(path("links.dat"));
    for (const QPoint release : {at(0) + QPoint(0, 200), at(3)}) {
        platform::TImage* last = bar.TileImages[3];
        bar.Image2StartDrag(last);
        bar.Image2EndDrag(last, release);
        EXPECT_EQ(testsupport::readFile(path("links.dat")), before);
    }
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(errors.isEmpty());

    // A line added at the top meanwhile: the link moves from its own line, and the bar shows
    // the file as it now is, still down, with the frame on the moved tile.
    file("links.dat", "/new\n/1\n/2\n/0\n/3\n");
    platform::TImage* third = bar.TileImages[2];
    bar.Image2StartDrag(third);
    bar.Image2EndDrag(third, at(0));
    EXPECT_EQ(testsupport::readFile(path("links.dat")),
              QByteArray("/new\r\n/0\r\n/1\r\n/2\r\n/3\r\n"));
    ASSERT_EQ(bar.TileCount, 5);
    EXPECT_EQ(bar.LinkPaths[1], QByteArray("/0"));
    EXPECT_EQ(bar.CurrentLink, 1);
    EXPECT_EQ(bar.Image11->x(), panel::tileLeft(1, 50) - 8);
    EXPECT_EQ(bar.Top(), 0);
    EXPECT_EQ(bar.Left(), panel::centeredLeft(platform::screenWidth(), bar.width()));

    // The link went from the file meanwhile: reported, nothing written, the tiles as they were.
    file("links.dat", "/1\r\n/2\r\n");
    platform::TImage* gone = bar.TileImages[1];
    bar.Image2StartDrag(gone);
    platform::guarded([&] { bar.Image2EndDrag(gone, at(0)); });
    EXPECT_EQ(errors,
              QStringList{
                  QStringLiteral("Cannot find link \"/0\" in file \"%1\"").arg(path("links.dat"))});
    EXPECT_EQ(testsupport::readFile(path("links.dat")), QByteArray("/1\r\n/2\r\n"));
    EXPECT_EQ(gone->x(), panel::tileLeft(1, 50));
}

TEST_F(DragDrop, TheWheelShiftsAWideBarWhileItIsDown)
{
    const int screen = platform::screenWidth();
    const int tiles = (screen - panel::kDesignWidth) / 50 + 5; // wider than the screen
    panel::TForm1& bar = startWithLinks(lines(tiles));
    const int centred = panel::centeredLeft(screen, bar.width());
    const QPoint overTiles(panel::tileLeft(1, 50), 30);
    bar.FormMouseWheel(&bar, overTiles, -120);
    EXPECT_EQ(bar.Left(), centred); // hidden: nothing
    bar.setTop(0);
    bar.FormMouseWheel(&bar, overTiles, -120);
    EXPECT_EQ(bar.Left(), centred - 50);
    bar.FormMouseWheel(&bar, overTiles, 60); // half a turn waits for the other half
    EXPECT_EQ(bar.Left(), centred - 50);
    bar.FormMouseWheel(&bar, overTiles, 60);
    EXPECT_EQ(bar.Left(), centred);
    bar.FormMouseWheel(&bar, overTiles, -120 * 40);
    EXPECT_EQ(bar.Left(), screen - bar.width());
    bar.FormMouseWheel(&bar, bar.ScrollBar1->geometry().center(), 120 * 40);
    EXPECT_EQ(bar.Left(), screen - bar.width()); // the slider's
    bar.FormMouseWheel(&bar, overTiles, 120 * 40);
    EXPECT_EQ(bar.Left(), 0);
    bar.Timer1Timer(bar.Timer1);
    EXPECT_EQ(bar.Top(), HiddenTop);
    EXPECT_EQ(bar.Left(), centred); // centred again when it slides up

    panel::TForm1& narrow = startWithLinks("/tmp\r\n");
    narrow.setTop(0);
    const int starts = narrow.Timer1->starts();
    narrow.FormMouseWheel(&narrow, overTiles, -120 * 3);
    EXPECT_EQ(narrow.Left(), panel::centeredLeft(screen, narrow.width()));
    EXPECT_EQ(narrow.Timer1->starts(), starts); // nothing at all changes
}

} // namespace
