#include "panelfixture.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QTextDocument>

namespace {

// Everything of the bar that its tiles decide, to compare one bar with another.
struct TileState {
    QRect window, middle;
    QPoint rightCap, switchOn, switchOff, frame;
    bool frameVisible;
    int tileCount, currentLink;
    panel::PadSide padSide;
    std::array<QByteArray, panel::kMaxTiles> linkPaths;
    QList<QRect> tiles, captionBoxes;
    QStringList captions, hints;
    QList<int> tags;

    explicit TileState(const panel::TForm1& bar)
        : window(bar.geometry()), middle(bar.Image12->geometry()), rightCap(bar.Image13->pos()),
          switchOn(bar.Image22->pos()), switchOff(bar.Image3->pos()), frame(bar.Image11->pos()),
          frameVisible(bar.Image11->isVisibleTo(&bar)), tileCount(bar.TileCount),
          currentLink(bar.CurrentLink), padSide(bar.padSide), linkPaths(bar.LinkPaths)
    {
        for (int i = 0; i < panel::kMaxTiles; ++i) {
            if (!bar.TileImages[i])
                continue;
            tiles << bar.TileImages[i]->geometry();
            tags << bar.TileImages[i]->tag;
            hints << bar.TileImages[i]->hint();
            captions << bar.TileLabels[i]->text();
            captionBoxes << QRect(bar.TileLabels[i]->pos(), bar.TileLabels[i]->sizeHint());
        }
    }
    friend bool operator==(const TileState&, const TileState&) = default;
};

void PrintTo(const TileState& s, std::ostream* out)
{
    *out << "tiles " << s.tileCount << " width " << s.window.width() << " left " << s.window.x()
         << " top " << s.window.y() << " current " << s.currentLink << " frame " << s.frame.x()
         << (s.frameVisible ? " shown" : " hidden") << " captions "
         << s.captions.join(u'|').toStdString();
}

class Tiles : public PanelFixture {};

// Rebuilding from a list leaves the bar as a start-up from that list leaves it.
TEST_F(Tiles, RebuildingIsAFreshStart)
{
    const QByteArray lists[] = {
        "",
        "/tmp\r\n",
        "/tmp\r\n/etc/passwd\r\n/a/b.txt\r\n/usr/share\r\n",
        "/x/\xff\xfe.txt\r\n\r\n/a/Report.doc\r\n",
    };
    for (const QByteArray& from : lists) {
        for (const QByteArray& to : lists) {
            SCOPED_TRACE(("from " + from + " to " + to).toStdString());
            file("links.dat", to);
            start();
            form->show();
            const TileState fresh(*form);

            file("links.dat", from);
            start();
            form->show();
            if (form->TileCount > 2) // marked, and the caption padding carried on
                form->Image2MouseMove(form->TileImages[2], Qt::NoModifier, 1, 1);
            form->setTop(0);
            form->rebuildTiles(platform::StringList::fromText(to).lines());
            EXPECT_EQ(TileState(*form), fresh);
            EXPECT_TRUE(errors.isEmpty());
        }
    }
}

// A tile dragged to another place leaves the bar as a start with the new order leaves it,
// down where it was and with the frame on the moved tile.
TEST_F(Tiles, MovingATileIsAFreshStartWithTheNewOrder)
{
    const QByteArray links = "/tmp\r\n/etc/passwd\r\n/a/b.txt\r\n/usr/share\r\n/x/\xff.d\r\n";
    const std::pair<int, int> moves[] = {{0, 2}, {4, 0}, {1, 4}, {3, 2}};
    for (const auto& [from, to] : moves) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        file("links.dat", links);
        start();
        form->show();
        form->setTop(0);
        platform::TImage* tile = form->TileImages[from];
        form->Image2StartDrag(tile);
        form->Image2EndDrag(tile, form->mapToGlobal(QPoint(form->TileImages[to]->x() + 5, 30)));
        const TileState moved(*form);

        start(); // from the file the move wrote
        form->show();
        form->setTop(0);
        form->Image2MouseMove(form->TileImages[to], Qt::NoModifier, 1, 1);
        EXPECT_EQ(moved, TileState(*form));
        EXPECT_NE(testsupport::readFile(path("links.dat")), links);
        EXPECT_TRUE(errors.isEmpty());
    }
}

// A hint is its name as the user reads it, whatever markup it looks like.
TEST_F(Tiles, HintsArePlainText)
{
    // (No "/" in them: that ends a folder's name.)
    const QStringList names = {QStringLiteral("<b>x<b>.txt"), QStringLiteral("<i>a  b &amp; c"),
                               QStringLiteral("<!-- x -->"), QStringLiteral("plain")};
    QByteArray links;
    for (const QString& name : names)
        links += "/d/" + name.toUtf8() + "\r\n";
    file("links.dat", links);
    start();
    for (int i = 0; i < names.size(); ++i) {
        // What a tooltip shows: markup as rich text, anything else as it is.
        const QString tip = form->TileImages[i]->toolTip();
        QTextDocument shown;
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        EXPECT_EQ(shown.toPlainText(), names[i]);
    }
}

// A start that fails leaves the bar up, with the tiles of the list as it now is.
TEST_F(Tiles, DeleteWhoseRestartFailsShowsTheShorterList)
{
    file("links.dat", "/0\r\n/1\r\n/2\r\n");
    start();
    form->show();
    form->Image2ContextPopup(form->TileImages[1]);
    EXPECT_EQ(form->CurrentLink, 1);
    shell.startFailure = QStringLiteral("Cannot run \"x\". No such file or directory");
    platform::guarded([&] { form->N3Click(form->N3); });
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot run \"x\". No such file or directory.")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(testsupport::readFile(path("links.dat")), QByteArray("/0\r\n/2\r\n"));
    EXPECT_EQ(form->TileCount, 2);
    EXPECT_EQ(form->LinkPaths[1], QByteArray("/2"));
    EXPECT_EQ(form->width(), 276);
}

} // namespace

namespace {

// A hidden bar's tiles wait for their icons until it first comes down, and are not shown
// while they wait: they would draw nothing. Coming down, every tile shows with its icon.
TEST_F(Tiles, TilesShowWithTheirIconsWhenTheBarFirstComesDown)
{
    panel::TForm1& bar = startWithLinks("/tmp\r\n/etc/passwd\r\n");
    ASSERT_EQ(bar.TileCount, 2);
    for (int i = 0; i < bar.TileCount; ++i) {
        EXPECT_FALSE(bar.TileImages[i]->isVisibleTo(&bar)) << i;
        EXPECT_TRUE(bar.TileImages[i]->picture().isNull()) << i;
    }
    bar.setTop(0);
    for (int i = 0; i < bar.TileCount; ++i) {
        EXPECT_TRUE(bar.TileImages[i]->isVisibleTo(&bar)) << i;
        EXPECT_FALSE(bar.TileImages[i]->picture().isNull()) << i;
    }
    // Shown captions name the font they are drawn in, never a missing designed one, which
    // would send Qt through its slow search for fallbacks.
    QCoreApplication::processEvents();
    for (const platform::TLabel* label : {bar.TileLabels[0], bar.TileLabels[1], bar.Label2}) {
        ASSERT_TRUE(label->isVisible());
        EXPECT_EQ(label->font().family(), QFontInfo(label->font()).family());
    }
}

} // namespace
