/*
 * Drives the bar's commands (open, add, delete and the folder chooser) and checks their effect on
 * links.dat, the tiles and the recorded shell calls. Adding passes through shared state:
 * AddFromFolder and dialogs::PendingFolder are set first, then SpeedButton1Click reads them. Most
 * tests set the two by hand, while the FolderChooser tests let the real dialog do it. Refused
 * commands run inside platform::guarded, and their messages are then read from errors.
 */
#include "dialogs/foldertree.h"
#include "dialogs/unit2.h"
#include "panelfixture.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/ttimer.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

using panel::HiddenTop;

class Commands : public PanelFixture {
protected:
    // Hovering a tile, as the pointer does.
    void hover(panel::TForm1& bar, int tile)
    {
        // Calls the handler directly with the tile as sender, so no real pointer has to move.
        // Tiles count from 0, as CurrentLink does.
        bar.Image2MouseMove(bar.TileImages[tile], Qt::NoModifier, 5, 5);
    }
};

TEST_F(Commands, HoverMarksTheTileAndClickOpensIt)
{
    // The third link holds a blank, quotes and shell characters; it must reach the shell record
    // unchanged.
    panel::TForm1& bar = startWithLinks("/tmp\r\n/etc/hosts\r\n/a b;$(x) 'c'\r\n");
    EXPECT_EQ(bar.CurrentLink, 0);
    hover(bar, 2);
    EXPECT_EQ(bar.CurrentLink, 2);
    EXPECT_EQ(bar.Image11->x(), bar.TileImages[2]->x() - 8);
    // Starts are counted because a timer that is started again while running looks the same as one
    // left alone.
    const int starts = bar.Timer1->starts();
    hover(bar, 1);
    EXPECT_EQ(bar.Timer1->starts(), starts + 1); // the hold time starts again

    QTest::mouseClick(bar.TileImages[2], Qt::LeftButton);
    QTest::mouseClick(bar.TileImages[2], Qt::LeftButton);
    EXPECT_EQ(shell.opened, QStringList(2, QStringLiteral("/a b;$(x) 'c'")));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Commands, AddingAFolderAppendsAndHidesTheBar)
{
    panel::TForm1& bar = startWithLinks("/tmp\r\n");
    // Moved down first, so that finding the bar at HiddenTop afterwards shows that adding hid it.
    bar.setTop(0); // revealed
    bar.AddFromFolder = true;
    dialogs::PendingFolder = QStringLiteral("/usr/share");
    bar.SpeedButton1Click(bar.N1);
    EXPECT_FALSE(bar.AddFromFolder);
    EXPECT_EQ(testsupport::readFile(path("links.dat")), QByteArray("/tmp\r\n/usr/share\r\n"));
    ASSERT_EQ(bar.TileCount, 2);
    EXPECT_EQ(bar.TileImages[1]->x(), 167);
    EXPECT_EQ(bar.TileImages[1]->tag, 1);
    // One tile gives a width of 226, as a later test checks; the second adds 50, which makes 276.
    EXPECT_EQ(bar.width(), 276);
    EXPECT_EQ(bar.y(), HiddenTop);

    // An empty choice adds nothing.
    bar.AddFromFolder = true;
    // The flag had to be set again above because the first click cleared it; only the folder is
    // empty now.
    dialogs::PendingFolder.clear();
    bar.SpeedButton1Click(bar.N1);
    EXPECT_EQ(bar.TileCount, 2);
}

TEST_F(Commands, A52ndLinkIsRefusedAndTheFileKeptAsItWas)
{
    // Fills the bar to its limit of 51 with link0 to link50, so the next add is the first one too
    // many.
    QByteArray lines;
    for (int i = 0; i < panel::kMaxTiles; ++i)
        lines += "/tmp/link" + QByteArray::number(i) + "\r\n";
    panel::TForm1& bar = startWithLinks(lines);
    bar.AddFromFolder = true;
    dialogs::PendingFolder = QStringLiteral("/usr");
    platform::guarded([&] { bar.SpeedButton1Click(bar.N1); });
    EXPECT_EQ(errors, QStringList{QStringLiteral("The bar has no room for more than 51 links.")});
    EXPECT_EQ(bar.TileCount, panel::kMaxTiles);
    EXPECT_EQ(testsupport::readFile(path("links.dat")), lines);
}

// A file or folder may be named with a line break; one line of links.dat cannot hold it.
TEST_F(Commands, ANameWithALineBreakIsRefusedAndTheFileKeptAsItWas)
{
    panel::TForm1& bar = startWithLinks("/tmp\r\n");
    for (const QString& name : {QStringLiteral("/usr/a\nb"), QStringLiteral("/usr/a\rb")}) {
        // Emptied in each round, so that exactly one message belongs to the name being tried.
        errors.clear();
        bar.AddFromFolder = true;
        dialogs::PendingFolder = name;
        platform::guarded([&] { bar.SpeedButton1Click(bar.N1); });
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(
            errors[0].startsWith(QStringLiteral("A link cannot hold a line break: \"") + name));
        EXPECT_EQ(testsupport::readFile(path("links.dat")), QByteArray("/tmp\r\n"));
        EXPECT_EQ(bar.TileCount, 1);
    }
}

TEST_F(Commands, AddingWithoutALinkListMakesNoTile)
{
    panel::TForm1& bar = startWithLinks("/tmp\r\n");
    // Removed only after the bar has read it, so the tile stays while the add finds no file. The
    // failed add must not create a new one either.
    remove("links.dat");
    bar.AddFromFolder = true;
    dialogs::PendingFolder = QStringLiteral("/usr");
    platform::guarded([&] { bar.SpeedButton1Click(bar.N1); });
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                                      .arg(path("links.dat"))});
    EXPECT_EQ(bar.TileCount, 1);
    EXPECT_EQ(bar.width(), 226);
    EXPECT_FALSE(QFile::exists(path("links.dat")));
}

TEST_F(Commands, DeleteRemovesTheHoveredLineRestartsAndCloses)
{
    panel::TForm1& bar = startWithLinks("/0\r\n/1\r\n/2\r\n");
    // N3Click has no argument for the link: it deletes the one that the last hover made current.
    hover(bar, 1);
    bar.N3Click(bar.N3);
    EXPECT_EQ(testsupport::readFile(path("links.dat")), QByteArray("/0\r\n/2\r\n"));
    EXPECT_EQ(shell.started, QStringList{path("Trellane")});
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(Commands, DeleteOfALinkNoLongerInTheFileNeitherWritesRestartsNorCloses)
{
    panel::TForm1& bar = startWithLinks("/0\r\n/1\r\n/2\r\n");
    hover(bar, 2);
    // The bar still holds three links while the file has one, so the current link, /2, has no line
    // left to delete.
    file("links.dat", "/0\r\n"); // shortened since start-up
    platform::guarded([&] { bar.N3Click(bar.N3); });
    EXPECT_EQ(errors,
              QStringList{
                  QStringLiteral("Cannot find link \"/2\" in file \"%1\"").arg(path("links.dat"))});
    EXPECT_EQ(testsupport::readFile(path("links.dat")), QByteArray("/0\r\n"));
    EXPECT_TRUE(shell.started.isEmpty());
    EXPECT_TRUE(bar.isVisible());
}

// Runs the add command through the real dialog. The test owns the chooser and the bar gets only a
// plain pointer to it.
class FolderChooser : public Commands {
protected:
    void SetUp() override
    {
        Commands::SetUp();
        bar = &startWithLinks("/tmp\r\n");
        chooser = std::make_unique<dialogs::TForm2>(*bar);
        bar->Form2 = chooser.get();
        folder = data.filePath(QStringLiteral("chosen"));
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        // The chooser was built on a reference to the bar, so it goes before the base class tears
        // down.
        chooser.reset();
        Commands::TearDown();
    }
    // Opens the chooser from the menu and, inside its modal loop, selects and acts.
    void runChooser(const std::function<void()>& inside)
    {
        // N5Click does not return until the chooser closes, so the actions are queued beforehand
        // and run from the modal loop. The function passed in must close the chooser, or the test
        // hangs.
        QTimer::singleShot(0, chooser.get(), [this, inside] {
            EXPECT_TRUE(bar->AddFromFolder);
            inside();
        });
        bar->N5Click(bar->N5);
        EXPECT_FALSE(chooser->isVisible());
        EXPECT_FALSE(bar->AddFromFolder);
    }
    void select(const QString& path)
    {
        // The folder has to exist on disk to get a valid index, which is why SetUp creates it.
        chooser->stv1->setCurrentIndex(chooser->model->index(path));
    }

    panel::TForm1* bar = nullptr;
    std::unique_ptr<dialogs::TForm2> chooser;
    QString folder;
};

TEST_F(FolderChooser, OkAddsTheSelectedFolder)
{
    runChooser([this] {
        select(folder);
        chooser->Button1->click();
    });
    EXPECT_EQ(dialogs::PendingFolder, folder);
    EXPECT_EQ(testsupport::readFile(path("links.dat")), "/tmp\r\n" + folder.toUtf8() + "\r\n");
    EXPECT_EQ(bar->TileCount, 2);
}

TEST_F(FolderChooser, CancelAndCloseAddNothing)
{
    // Both ways run with a folder selected, so nothing being added is due to how the dialog closed
    // and not to an empty choice.
    const std::function<void()> ways[] = {
        [this] { chooser->Button2->click(); },
        [this] { chooser->close(); }, // the frame's close button, Alt+F4
    };
    for (const auto& way : ways) {
        runChooser([&] {
            select(folder);
            way();
        });
    }
    EXPECT_EQ(testsupport::readFile(path("links.dat")), QByteArray("/tmp\r\n"));
    EXPECT_EQ(bar->TileCount, 1);
}

TEST_F(FolderChooser, RightClickSelects)
{
    chooser->show();
    const QModelIndex index = chooser->model->index(QStringLiteral("/"));
    const QRect rect = chooser->stv1->visualRect(index);
    ASSERT_TRUE(rect.isValid());
    // The click goes to the viewport because visualRect gives viewport coordinates.
    QTest::mouseClick(chooser->stv1->viewport(), Qt::RightButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(chooser->selectedFolder(), QStringLiteral("/"));
}

} // namespace
