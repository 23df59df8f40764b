/*
 * Exercises the window that lists the skin folders of skins.dat, previews one and saves the chosen
 * one to skin.dat. The fixture starts a bar, opens the window over it and builds skin folders and
 * data files on disk. A test writes those files, runs a button's handler or clicks a row, then
 * compares the errors, the rows, the preview widgets and the files left behind. The folder dialog
 * is replaced by a function, so no test waits for a user.
 */
#include "dialogs/unit4.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tlistbox.h"
#include "tests/panel/panelfixture.h"

#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

// Title, middle stretch, icon top, tile step, caption size, caption colour (red), font name.
QByteArray layout(const char* title)
{
    // Seven lines, indexes 0 to 6, which the failure tests below cut short. The colour keeps red
    // in its low byte, so 255 is pure red.
    return QByteArray(title) + "\r\ntrue\r\n20\r\n60\r\n9\r\n255\r\nDejaVu Serif\r\n";
}

// The skin window over a started bar; its folder dialog answers from `answers` and records
// how it was asked.
class SkinWindow : public PanelFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the window is built over `form`. Errors are cleared after
        // the start, so that a test can compare the whole list with what its own steps caused.
        PanelFixture::SetUp();
        start();
        errors.clear();
        window = std::make_unique<dialogs::TForm4>(*form);
        window->selectDirectory = [this](const QString& prompt, const QString& start) {
            asked << prompt + QStringLiteral(" @ ") + start;
            return answer;
        };
    }
    void TearDown() override
    {
        // The window holds on to the bar's form, so it goes before the base takes that down.
        window.reset();
        PanelFixture::TearDown();
    }

    // A complete skin folder; its left.png has a size of its own, so that the preview shows
    // which skin it took.
    QString skin(const char* name, QSize left, const QByteArray& layot)
    {
        const QString folder = data.filePath(QString::fromUtf8(name));
        QDir().mkpath(folder);
        QImage picture(left, QImage::Format_ARGB32);
        picture.fill(Qt::darkGray);
        picture.save(folder + QStringLiteral("/left.png"));
        picture.save(folder + QStringLiteral("/main.png"));
        picture.save(folder + QStringLiteral("/right.png"));
        // One number for each of the 24 hours. Removing this file is how a test makes a skin
        // incomplete.
        testsupport::writeFile(folder + QStringLiteral("/color.dat"),
                               QByteArray("0\r\n").repeated(24));
        testsupport::writeFile(folder + QStringLiteral("/layot.dat"), layot);
        return folder;
    }
    // The title is the folder's name, so previewTitle() tells which skin is shown.
    QString skin(const char* name, QSize left) { return skin(name, left, layout(name)); }

    void catalogue(const QStringList& folders)
    {
        // An empty list gives an empty file, which is a different case from a missing one: the
        // first lists no rows, the second is an error.
        QByteArray text;
        for (const QString& folder : folders)
            text += folder.toUtf8() + "\r\n";
        file("skins.dat", text);
    }
    void activeSkin(const QString& folder) { file("skin.dat", folder.toUtf8() + "\r\n"); }

    void run(void (dialogs::TForm4::*handler)(QObject*))
    {
        // The handler is called with the window as its sender. A failure inside it shows up as a
        // message in `errors`, so a test can go on and look at the state it left.
        platform::guarded([&] { (window.get()->*handler)(window.get()); });
    }
    void reload() { run(&dialogs::TForm4::Button3Click); }
    void save() { run(&dialogs::TForm4::Button1Click); }
    void add() { run(&dialogs::TForm4::Button2Click); }
    // As the user does it: a click on the row.
    void selectRow(int row)
    {
        QListWidget& list = *window->ListBox1;
        // visualItemRect() counts from the viewport, which is also the widget that takes the
        // list's mouse events, so the click goes there and not to the list itself.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(row)).center());
    }

    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < window->ListBox1->count(); ++row)
            texts << window->ListBox1->item(row)->text();
        return texts;
    }
    int selectedRow() const
    {
        // Asks for the selection and not the current row, since a list can have a current row
        // while nothing is selected.
        const QList<QListWidgetItem*> selected = window->ListBox1->selectedItems();
        return selected.isEmpty() ? -1 : window->ListBox1->row(selected.constFirst());
    }
    QString previewTitle() const { return window->Label2->text(); }
    QByteArray read(const char* name) const { return testsupport::readFile(path(name)); }

    std::unique_ptr<dialogs::TForm4> window;
    // Without a value the dialog counts as cancelled, which is how each test begins.
    std::optional<QString> answer;
    QStringList asked;
};

TEST_F(SkinWindow, ReloadListsEveryLineAndSelectsTheLastRowEqualToTheActiveSkin)
{
    const QString amber = skin("amber", {70, 40});
    const QString ocean = skin("ocean", {50, 30});
    // The path of amber with its last part in capitals. No skin is made under that name, and the
    // reload must still report no error.
    const QString upper = data.filePath(QStringLiteral("AMBER"));
    const struct {
        const char* what;
        QStringList catalogue;
        QByteArray skinDat;
        // In the first case amber stands in rows 0 and 3 and row 3 is expected. In the third,
        // skin.dat names ocean first and amber second, so ocean's row 1 is expected.
        int selected;
    } cases[] = {
        {"listed twice, the later row wins", {amber, QString(), ocean, amber}, amber.toUtf8(), 3},
        {"letter case counts", {amber, ocean}, upper.toUtf8(), -1},
        {"only line 0 of skin.dat counts",
         {amber, ocean},
         ocean.toUtf8() + "\r\n" + amber.toUtf8(),
         1},
        {"an empty line is a row and can be the active one", {QString(), ocean}, "", 0},
    };
    // One window serves all cases, so each reload must also replace the rows of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        catalogue(c.catalogue);
        file("skin.dat", c.skinDat + "\r\n");
        reload();
        EXPECT_EQ(errors, QStringList());
        EXPECT_EQ(rows(), c.catalogue);
        EXPECT_EQ(selectedRow(), c.selected);
    }
}

TEST_F(SkinWindow, EmptyCatalogueStillPreviewsTheActiveSkinButSaveFails)
{
    const QString amber = skin("amber", {70, 40});
    catalogue({});
    file("skin.dat", amber.toUtf8() + "\r\nsecond line\r\n");
    reload();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(window->Image1->picture().size(), QSize(70, 40));
    EXPECT_EQ(window->Image2->y(), 20 + 35);
    EXPECT_EQ(window->Label1->font().pointSize(), 9);
    EXPECT_EQ(window->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(window->Label1->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(previewTitle(), QStringLiteral("amber"));

    // With no row selected the index is -1, and the save must fail before it touches skin.dat: the
    // second line is still there afterwards.
    save();
    EXPECT_EQ(errors, QStringList{QStringLiteral("List index out of bounds (-1)")});
    EXPECT_EQ(read("skin.dat"), amber.toUtf8() + "\r\nsecond line\r\n");
}

// The sample caption takes a size of 0 or below as the bar's link captions do.
TEST_F(SkinWindow, PreviewAppliesACaptionSizeInPixels)
{
    const QString pixels =
        skin("pixels", {70, 40}, "pixels\r\ntrue\r\n20\r\n60\r\n-13\r\n255\r\nDejaVu Serif\r\n");
    catalogue({pixels});
    activeSkin(pixels);
    reload();
    EXPECT_EQ(errors, QStringList());
    // pixelSize() is -1 for a font set in points, so 13 shows that the -13 was taken as a pixel
    // height.
    EXPECT_EQ(window->Label1->font().pixelSize(), 13);
    EXPECT_EQ(window->Label1->font().family(), QStringLiteral("DejaVu Serif"));
}

TEST_F(SkinWindow, SelectingPreviewsOnlyCompleteSkinsButAnyRowCanBeSaved)
{
    const QString amber = skin("amber", {70, 40});
    const QString ocean = skin("ocean", {50, 30});
    const QString broken = skin("broken", {20, 20});
    QFile::remove(broken + QStringLiteral("/color.dat"));
    catalogue({amber, ocean, broken});
    file("skin.dat", amber.toUtf8() + "\r\nsecond line\r\n");
    reload();
    ASSERT_EQ(previewTitle(), QStringLiteral("amber"));

    selectRow(1);
    EXPECT_EQ(previewTitle(), QStringLiteral("ocean"));
    EXPECT_EQ(window->Image1->picture().size(), QSize(50, 30));
    selectRow(2);
    // The click selects row 2, but the skin lacks color.dat, so the preview stays with ocean.
    EXPECT_EQ(previewTitle(), QStringLiteral("ocean"));
    EXPECT_EQ(window->Image1->picture().size(), QSize(50, 30));

    save();
    EXPECT_EQ(errors, QStringList());
    // The selected row is saved, not the previewed one, and the file is replaced as a whole: its
    // former second line is gone.
    EXPECT_EQ(read("skin.dat"), broken.toUtf8() + "\r\n");
}

TEST_F(SkinWindow, AddAppendsTheChosenFolderAndReturnsToTheActiveSkin)
{
    const QString amber = skin("amber", {70, 40});
    const QString ocean = skin("ocean", {50, 30});
    const QString chosen = data.filePath(QStringLiteral("plain folder"));
    // A folder with no skin files in it, as adding does not ask for a complete skin.
    QDir().mkpath(chosen);
    catalogue({amber, ocean});
    activeSkin(amber);
    reload();
    selectRow(1);
    ASSERT_EQ(previewTitle(), QStringLiteral("ocean"));

    answer = chosen;
    add();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(asked, QStringList{QStringLiteral("Выберите каталог Скина @ ")});
    EXPECT_EQ(read("skins.dat"), (amber + "\r\n" + ocean + "\r\n" + chosen + "\r\n").toUtf8());
    EXPECT_EQ(window->LastSkinFolder, chosen);
    EXPECT_EQ(rows(), (QStringList{amber, ocean, chosen}));
    // Adding reloads the list, so the selection goes back to the active skin in row 0, neither
    // staying on the clicked row 1 nor moving to the new row 2.
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(previewTitle(), QStringLiteral("amber"));

    // The next time the dialog starts where the user left it; the same folder may be added
    // twice.
    add();
    EXPECT_EQ(asked.value(1), QStringLiteral("Выберите каталог Скина @ ") + chosen);
    EXPECT_EQ(rows(), (QStringList{amber, ocean, chosen, chosen}));
}

TEST_F(SkinWindow, CancelWritesNothingAndKeepsTheLastFolderUnlessItVanished)
{
    const QString kept = data.filePath(QStringLiteral("kept"));
    QDir().mkpath(kept);
    const QString gone = data.filePath(QStringLiteral("gone"));
    const struct {
        QString last;
        QString startsAt;
    } cases[] = {{kept, kept}, {gone, QString()}};
    // There is no line end after the last line. Writing the list back would add one, as the test
    // above shows, so equal bytes mean that nothing was written.
    file("skins.dat", "a\r\nb");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last.toStdString());
        asked.clear();
        window->LastSkinFolder = c.last;
        add();
        EXPECT_EQ(errors, QStringList());
        EXPECT_EQ(asked, QStringList{QStringLiteral("Выберите каталог Скина @ ") + c.startsAt});
        // A folder that no longer exists is forgotten even when the dialog is cancelled; `gone` is
        // never created.
        EXPECT_EQ(window->LastSkinFolder, c.startsAt);
        EXPECT_EQ(read("skins.dat"), QByteArray("a\r\nb"));
    }
}

TEST_F(SkinWindow, AddWithAnUnreadableCatalogueFailsBeforeTheFolderDialog)
{
    remove("skins.dat");
    // The dialog would accept a folder, so an empty `asked` shows that the failure came before it
    // and not from a cancel.
    answer = data.path();
    add();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Cannot open file \"") + path("skins.dat")));
    EXPECT_EQ(asked, QStringList());
    EXPECT_FALSE(QFile::exists(path("skins.dat")));
}

TEST_F(SkinWindow, FailingPreviewKeepsTheStepsBeforeTheFailure)
{
    // The values before any preview, against which the steps that were not reached are compared.
    const QSize designedPicture = window->Image1->picture().size();
    const int designedIconTop = window->Image2->y();
    const QFont designedFont = window->Label1->font();
    const QColor designedColour = window->Label1->palette().color(QPalette::WindowText);
    const QByteArray firstLines = "failing\r\ntrue\r\n20\r\n";
    // The order matters: `failsAt > X` below reads as "step X was done". A failure at Size leaves
    // the picture and the icon's top changed, and the rest as designed.
    enum Step { Picture, IconTop, Size, Colour, Name }; // in the order the preview takes them
    const struct {
        const char* what;
        QByteArray layot;
        QString error;
        Step failsAt;
    } cases[] = {
        {"three lines", firstLines, QStringLiteral("List index out of bounds (4)"), Size},
        {"colour no integer", firstLines + "60\r\n9\r\nred\r\n",
         QStringLiteral("'red' is not a valid integer value."), Colour},
        {"six lines", firstLines + "60\r\n9\r\n255\r\n",
         QStringLiteral("List index out of bounds (6)"), Name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window: the preview keeps what an earlier case showed.
        window = std::make_unique<dialogs::TForm4>(*form);
        errors.clear();
        const QString failing = skin("failing", {70, 40}, c.layot);
        catalogue({failing});
        activeSkin(failing);
        reload();
        EXPECT_EQ(errors, QStringList{c.error});
        EXPECT_EQ(rows(), QStringList{failing});
        // The row is listed but not selected, because selecting comes after the preview.
        EXPECT_EQ(selectedRow(), -1);
        const platform::TLabel& caption = *window->Label1;
        EXPECT_EQ(window->Image1->picture().size(), QSize(70, 40));
        EXPECT_EQ(window->Image2->y(), c.failsAt > IconTop ? 55 : designedIconTop);
        EXPECT_EQ(caption.font().pointSize(), c.failsAt > Size ? 9 : designedFont.pointSize());
        EXPECT_EQ(caption.palette().color(QPalette::WindowText),
                  c.failsAt > Colour ? QColor(255, 0, 0) : designedColour);
        EXPECT_EQ(caption.font().family(), designedFont.family());
        EXPECT_EQ(previewTitle(), QStringLiteral("Label2"));
    }

    // A picture that is no PNG stops the preview right after layot.dat was read.
    window = std::make_unique<dialogs::TForm4>(*form);
    errors.clear();
    const QString broken = skin("broken", {70, 40});
    testsupport::writeFile(broken + QStringLiteral("/left.png"), "not a picture");
    // skins.dat still lists the folder of the last case; the preview follows skin.dat alone.
    activeSkin(broken);
    reload();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("left.png"))) << errors[0].toStdString();
    EXPECT_EQ(window->Image1->picture().size(), designedPicture);
    EXPECT_EQ(window->Image2->y(), designedIconTop);
}

TEST_F(SkinWindow, OpeningReloadsAndTakesTheBarsColour)
{
    const QString amber = skin("amber", {70, 40});
    catalogue({amber});
    activeSkin(amber);
    form->setColor(QColor(16, 32, 64));
    // ShowModal() does not return until the window closes, so the close is queued beforehand and
    // runs in the modal loop.
    QTimer::singleShot(0, window.get(), [this] { window->Close(); });
    window->ShowModal();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(previewTitle(), QStringLiteral("amber"));
    // The window was made before the bar got this colour, so it must have been taken on opening.
    EXPECT_EQ(window->Color(), QColor(16, 32, 64));
}

} // namespace
