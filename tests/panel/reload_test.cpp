#include "panelfixture.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/ttimer.h"

namespace {

// What the bar shows that its files decide, but for its height on the screen.
struct Look {
    int left, width;
    QImage leftEnd, middle, rightEnd;
    bool stretched;
    QPoint frame;
    QColor colour;
    bool translucent;
    int opacity;
    std::uint32_t holdTime, responseTime;
    QList<QRect> tiles;
    QList<QPoint> captions;
    QStringList captionFonts;
    QList<QColor> captionColours;

    explicit Look(const panel::TForm1& bar)
        : left(bar.Left()), width(bar.width()), leftEnd(bar.Image1->picture()),
          middle(bar.Image12->picture()), rightEnd(bar.Image13->picture()),
          stretched(bar.Image12->stretch()), frame(bar.Image11->pos()), colour(bar.Color()),
          translucent(bar.AlphaBlend()), opacity(bar.AlphaBlendValue()),
          holdTime(bar.Timer1->interval()), responseTime(bar.Timer2->interval())
    {
        for (int i = 0; i < bar.TileCount; ++i) {
            tiles << bar.TileImages[i]->geometry();
            captions << bar.TileLabels[i]->pos();
            captionFonts << bar.TileLabels[i]->font().toString();
            captionColours << bar.TileLabels[i]->palette().color(QPalette::WindowText);
        }
    }
    friend bool operator==(const Look&, const Look&) = default;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << "width " << look.width << " left " << look.left << " frame " << look.frame.y()
         << " colour " << look.colour.name().toStdString() << " tiles " << look.tiles.size();
    if (!look.tiles.isEmpty())
        *out << " first at " << look.tiles.front().x() << "," << look.tiles.front().y();
}

class Reload : public PanelFixture {
protected:
    // A complete skin of its own folder, in one colour, with one colour for every hour.
    QString skin(const char* name, QColor picture, const QByteArray& layout, int hourColour)
    {
        const QString folder = data.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QImage image(22, 63, QImage::Format_ARGB32);
        image.fill(picture);
        for (const char* file : {"left.png", "main.png", "right.png"})
            image.save(folder + QLatin1Char('/') + QLatin1String(file));
        testsupport::writeFile(folder + QStringLiteral("/layot.dat"), layout);
        testsupport::writeFile(folder + QStringLiteral("/color.dat"),
                               (QByteArray::number(hourColour) + "\r\n").repeated(24));
        return folder;
    }

    Look freshStart()
    {
        start();
        form->show();
        return Look(*form);
    }
};

// Another skin taken up while the bar runs leaves it as a start with that skin: colour,
// pictures, layout, tiles laid out at the new step. A bar that is down stays down.
TEST_F(Reload, AnotherSkinIsWornAsAStartWouldWearIt)
{
    const QString wide =
        skin("wide", Qt::red, "Wide\r\nfalse\r\n20\r\n60\r\n9\r\n255\r\nDejaVu Sans\r\n", 255);
    const QString narrow = skin(
        "narrow", Qt::blue, "Narrow\r\ntrue\r\n5\r\n40\r\n7\r\n65280\r\nDejaVu Serif\r\n", 65280);
    const QByteArray skins[] = {"/no/such/skin\r\n", wide.toUtf8() + "\r\n",
                                narrow.toUtf8() + "\r\n"};
    file("links.dat", "/tmp\r\n/etc\r\n/usr\r\n");
    for (const QByteArray& from : skins) {
        for (const QByteArray& to : skins) {
            if (from == to)
                continue;
            SCOPED_TRACE(("from " + from + " to " + to).toStdString());
            file("skin.dat", to);
            const Look fresh = freshStart();

            file("skin.dat", from);
            freshStart();
            form->setTop(0);
            file("skin.dat", to);
            form->reloadSkin();
            EXPECT_EQ(Look(*form), fresh);
            EXPECT_EQ(form->Top(), 0);
            EXPECT_EQ(errors, QStringList());
        }
    }
}

// A file that fails to read changes nothing the bar shows.
TEST_F(Reload, AFileThatFailsToReadChangesNothing)
{
    const QString bad = skin("bad", Qt::red, "Bad\r\nfalse\r\n20\r\n", 255);
    const QString badPicture =
        skin("picture", Qt::red, "P\r\ntrue\r\n11\r\n60\r\n7\r\n0\r\nA\r\n", 255);
    testsupport::writeFile(badPicture + QStringLiteral("/main.png"), "no picture");
    const struct {
        const char* file;
        QByteArray content;
        void (panel::TForm1::*reload)();
    } cases[] = {
        {"option.cfg", "100 200 x", &panel::TForm1::reloadOptions},
        {"option.cfg", "", nullptr}, // 51 zeros: applied, so the case after it shows a change
        {"skin.dat", "", &panel::TForm1::reloadSkin},
        {"skin.dat", bad.toUtf8(), &panel::TForm1::reloadSkin},
        {"skin.dat", badPicture.toUtf8(), &panel::TForm1::reloadSkin},
    };
    file("links.dat", "/tmp\r\n/etc\r\n");
    file("option.cfg", "200 3000 400");
    start();
    form->show();
    for (const auto& c : cases) {
        SCOPED_TRACE((c.file + (" " + c.content)).toStdString());
        const Look before(*form);
        file(c.file, c.content);
        if (!c.reload) {
            form->reloadOptions();
            EXPECT_NE(Look(*form), before);
            continue;
        }
        EXPECT_THROW((form.get()->*c.reload)(), platform::Exception);
        EXPECT_EQ(Look(*form), before);
    }
}

// Links as the bar shows them are not made again: the bar's own add and delete write what it
// already shows.
TEST_F(Reload, LinksTheBarShowsKeepTheirTiles)
{
    file("links.dat", "/tmp\r\n/etc\r\n");
    start();
    form->show();
    const platform::TImage* first = form->TileImages[0];
    form->Image2MouseMove(form->TileImages[1], Qt::NoModifier, 1, 1);
    form->reloadLinks();
    EXPECT_EQ(form->TileImages[0], first);
    EXPECT_EQ(form->CurrentLink, 1);

    file("links.dat", "/tmp\nx\r\n/usr\r\n");
    form->reloadLinks();
    EXPECT_EQ(form->TileCount, 3);
    EXPECT_EQ(form->LinkPaths[1], QByteArray("x"));
    EXPECT_EQ(form->width(), 176 + 3 * 50);
    EXPECT_EQ(errors, QStringList());
}

} // namespace
