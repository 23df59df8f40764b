/*
 * Starts the bar on complete, incomplete and damaged skin folders and checks what it ends up
 * wearing. Each test has makeSkin write the folder and name it in skin.dat, may then spoil a file,
 * and calls start(), which reads the files, so they must be in place before it. The colour is
 * taken before the layout and pictures. A step that fails puts its message in errors and ends the
 * start-up, while what was set before it stays.
 */
#include "panelfixture.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"

#include <QGuiApplication>

namespace {

class Skin : public PanelFixture {};

TEST_F(Skin, CompleteSkinGivesPicturesLayoutAndColour)
{
    // The layout lines are, in order: a name, whether the middle picture stretches, icon top, tile
    // step, caption size, caption colour and caption font. The "$" marks the bar's colour as
    // hexadecimal.
    makeSkin("Steel\r\nfalse\r\n20\r\n60\r\n9\r\n255\r\nDejaVu Sans\r\n", "$FF8000");
    file("links.dat", "/tmp\r\n/etc\r\n");
    const panel::TForm1& bar = start();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(bar.Image1->picture().size(), QSize(22, 63));
    EXPECT_FALSE(bar.Image12->stretch());
    EXPECT_EQ(bar.Image11->y(), 11);
    EXPECT_EQ(bar.TileImages[0]->y(), 20);
    // The first tile stands at 117, so a step of 60 puts the second at 177.
    EXPECT_EQ(bar.TileImages[1]->x(), 177);
    EXPECT_EQ(bar.width(), 176 + 2 * 60);
    const platform::TLabel* caption = bar.TileLabels[0];
    EXPECT_EQ(caption->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(caption->font().pointSize(), 9);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(bar.Color(), QColor(0, 0x80, 0xFF)); // 0x00BBGGRR: red in the lowest byte
}

// Texts are set glyph after glyph at the font's advances, as the designed platform draws a
// label: a skin's font with kerning pairs ("AV", "To" in DejaVu) gains no kerning here.
TEST_F(Skin, TextsAreSetWithoutKerning)
{
    makeSkin("Steel\r\nfalse\r\n20\r\n60\r\n9\r\n255\r\nDejaVu Sans\r\n", "$FF8000");
    file("links.dat", "/tmp\r\n");
    const panel::TForm1& bar = start();
    // Width of the pair set together less the widths of its two glyphs alone: 0 means no kerning,
    // below 0 means the glyphs are drawn closer.
    const auto kerning = [](const QFont& font, const QString& pair) {
        const QFontMetricsF metrics(font);
        return metrics.horizontalAdvance(pair) -
               (metrics.horizontalAdvance(pair[0]) + metrics.horizontalAdvance(pair[1]));
    };
    for (const platform::TLabel* label : {bar.TileLabels[0], bar.Label2}) {
        SCOPED_TRACE(label->font().family().toStdString());
        // The control: the same font with kerning switched back on must show a negative value, or
        // the zero above would prove nothing about the label.
        QFont shaped = label->font();
        shaped.setKerning(true);
        shaped.setStyleStrategy(QFont::PreferDefault);
        for (const QString& pair : {QStringLiteral("AV"), QStringLiteral("To")}) {
            EXPECT_NEAR(kerning(label->font(), pair), 0.0, 0.01) << pair.toStdString();
            EXPECT_LT(kerning(shaped, pair), -0.1) << "the font has no such pair";
        }
    }
}

// One absent file makes the folder count as no skin at all: no error is reported, and the valid
// layot.dat is ignored too. The tile step is then 50, hence 176 + 50 = 226.
TEST_F(Skin, IncompleteSkinKeepsTheDesignAndTakesDefaults)
{
    const QString folder = makeSkin("Steel\r\nfalse\r\n20\r\n60\r\n9\r\n255\r\nDejaVu Sans\r\n");
    QFile::remove(folder + QStringLiteral("/color.dat"));
    file("links.dat", "/tmp\r\n");
    const panel::TForm1& bar = start();
    EXPECT_EQ(errors, QStringList());
    EXPECT_TRUE(bar.Image12->stretch());
    EXPECT_EQ(bar.Image11->y(), 1);
    EXPECT_EQ(bar.TileImages[0]->y(), 11);
    EXPECT_EQ(bar.width(), 226);
    EXPECT_EQ(bar.layoutSettings.CaptionFontName, QStringLiteral("MS Serif"));
    EXPECT_EQ(bar.layoutSettings.CaptionFontColor, 16777215);
}

// A caption size of 0 or below is applied as the class library applies a font size.
TEST_F(Skin, CaptionSizeOfZeroOrBelowIsAppliedToo)
{
    const QFont standard = QGuiApplication::font();
    const struct {
        const char* size;
        // A negative size is a height in pixels, and Qt answers -1 for the points of such a font.
        // Zero gives the application's standard size.
        int points, pixels;
    } cases[] = {{"-12", -1, 12}, {"0", standard.pointSize(), standard.pixelSize()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        makeSkin(QByteArray("Steel\r\ntrue\r\n11\r\n50\r\n") + c.size +
                 "\r\n255\r\nDejaVu Sans\r\n");
        file("links.dat", "/tmp\r\n");
        const panel::TForm1& bar = start();
        EXPECT_EQ(errors, QStringList());
        EXPECT_EQ(bar.TileLabels[0]->font().pointSize(), c.points);
        EXPECT_EQ(bar.TileLabels[0]->font().pixelSize(), c.pixels);
    }
}

TEST_F(Skin, BadLayoutLineKeepsWhatWasReadBeforeIt)
{
    // The fourth line, the tile step, is the bad one: the icon top before it is kept, and the step
    // and the font name after it stay unset.
    makeSkin("Steel\r\ntrue\r\n14\r\nwide\r\n9\r\n255\r\nDejaVu Sans\r\n");
    const panel::TForm1& bar = start();
    EXPECT_EQ(errors, QStringList{QStringLiteral("'wide' is not a valid integer value.")});
    EXPECT_EQ(bar.layoutSettings.IconTop, 14);
    EXPECT_EQ(bar.layoutSettings.TileStep, 0);
    EXPECT_TRUE(bar.layoutSettings.CaptionFontName.isEmpty());
    EXPECT_EQ(bar.Image11->y(), 1); // the frame moves only once the whole layout is read
    // Still the design position, as the failure came before the bar was centred.
    EXPECT_EQ(bar.pos(), QPoint(319, 613));
}

TEST_F(Skin, BrokenPictureReportsAndKeepsTheOneBefore)
{
    const QString folder = makeSkin("Steel\r\ntrue\r\n11\r\n50\r\n7\r\n0\r\nx\r\n");
    // A correct PNG signature with no image behind it, so the file exists but cannot be decoded.
    testsupport::writeFile(folder + QStringLiteral("/main.png"), "\x89PNG\r\n\x1a\ntruncated");
    const panel::TForm1& bar = start();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("main.png"))) << errors[0].toStdString();
    EXPECT_EQ(bar.Image1->picture().size(), QSize(22, 63)); // loaded before the failure
    // The built-in middle picture stays.
    EXPECT_EQ(bar.Image12->picture().size(),
              QImage(QStringLiteral(":/pictures/bar-middle.png")).size());
}

TEST_F(Skin, ColourStepFailureKeepsTheColourAndSkipsTheSkin)
{
    // The same bad word stands for all 24 hours, so the test fails the colour step at any time of
    // day.
    makeSkin("Steel\r\nfalse\r\n20\r\n60\r\n9\r\n255\r\nDejaVu Sans\r\n", "grey");
    const panel::TForm1& bar = start();
    EXPECT_EQ(errors, QStringList{QStringLiteral("'grey' is not a valid integer value.")});
    EXPECT_EQ(bar.Color(), QColor(192, 192, 192));
    // The layout asks for no stretching, so a stretched middle shows that the skin was never
    // reached.
    EXPECT_TRUE(bar.Image12->stretch());
}

} // namespace
