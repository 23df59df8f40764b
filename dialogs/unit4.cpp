#include "dialogs/unit4.h"

#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
#include "platform/rtl/errors.h"
#include "platform/system/memory.h"
#include "platform/vcl/colorkey.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/qttranslations.h"
#include "platform/vcl/resources.h"
#include "platform/vcl/tcolor.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tlistbox.h"
#include "store/skinfiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>

namespace dialogs {

namespace {

// The preview's bar picture starts this far down the window, so the sample icon stands on it
// where a link's icon stands on the bar.
constexpr int kSampleIconBelowIconTop = 35;

QPushButton* makeButton(QWidget* parent, const QString& caption, int left, int width)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, 145, width, 25);
    button->setAutoDefault(false);
    return button;
}

// The icon picture holds a 32 and a 48 pixel image; a screen that scales by one and a half
// or more gets the larger one, at the same logical size.
QImage sampleIcon(qreal devicePixelRatio)
{
    if (devicePixelRatio < 1.5)
        return platform::designPicture("sample-icon-32");
    QImage large = platform::designPicture("sample-icon-48");
    large.setDevicePixelRatio(1.5);
    return large;
}

// The system's folder dialog. It cannot be rooted elsewhere than the file system's root,
// which is where it starts when there is no folder to start at.
std::optional<QString> systemFolderDialog(QWidget* owner, const QString& prompt,
                                          const QString& start)
{
    platform::useQtTranslations();
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, prompt, start.isEmpty() ? QDir::rootPath() : start, QFileDialog::ShowDirsOnly);
    platform::releaseFreedMemorySoon(); // what the folder dialog read and dropped
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen);
}

} // namespace

TForm4::TForm4(panel::TForm1& form1) : Form1(form1)
{
    setWindowTitle(QStringLiteral("Скин"));
    setDesignGeometry(345, 212, 389, 209);
    setFont(platform::fontOfHeight(QStringLiteral("MS Sans Serif"), 11));
    useDialogTextColours(); // the colour stays the button face until the first activation
    selectDirectory = [this](const QString& prompt, const QString& start) {
        return systemFolderDialog(this, prompt, start);
    };
    createDesign();
}

void TForm4::createDesign()
{
    // Pictures and labels first, so that the list and the buttons lie above them. The
    // background picture draws the frames of the list and of the preview itself and so
    // covers Bevel1.
    Bevel1 = new QFrame(this);
    Bevel1->setGeometry(275, 5, 101, 136);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Image3 = new platform::TImage(this);
    Image3->setGeometry(0, -1, 381, 176);
    Image3->setPicture(platform::designPicture("skin-background"));

    Image1 = new platform::TImage(this);
    Image1->setGeometry(290, 35, 81, 66);
    Image1->setPicture(platform::designPicture("bar-left"));

    Image2 = new platform::TImage(this);
    Image2->setGeometry(317, 35, 36, 36);
    Image2->setPicture(sampleIcon(devicePixelRatioF()));

    Label1 = new platform::TLabel(this);
    Label1->move(322, 80);
    Label1->setCaption(QStringLiteral("Vorskar"));

    // The title keeps its box and is centred over the preview.
    Label2 = new platform::TLabel(this);
    Label2->setGeometry(285, 10, 81, 15);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setFont(platform::fontOfHeight(QStringLiteral("Calibri"), 13, /*bold=*/true));
    Label2->setTextColor(QColor(128, 0, 0));
    Label2->setText(QStringLiteral("Label2"));

    ListBox1 = new platform::TListBox(this);
    ListBox1->setGeometry(5, 5, 261, 136);
    ListBox1->setUniformItemSizes(true);
    // Paths are long and their ends name the skins: shorten them in the middle instead of
    // scrolling sideways.
    ListBox1->setTextElideMode(Qt::ElideMiddle);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setResizeMode(QListView::Adjust);

    // A screen reader names the list after the window; the preview shows only pictures.
    ListBox1->setAccessibleName(QStringLiteral("Скин"));

    Button1 = makeButton(this, QStringLiteral("Сохранить"), 20, 75);
    Button2 = makeButton(this, QStringLiteral("Добавить"), 110, 75);
    Button3 = makeButton(this, QString(), 195, 101);
    Button3->setVisible(false);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, ListBox1);
    setTabOrder(ListBox1, Button3);

    ListBox1->onClick.handler = [this](QObject* sender) { ListBox1Click(sender); };
    connect(ListBox1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { scheduleShapeUpdate(); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Button1Click(Button1); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Button2Click(Button2); }); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Button3Click(Button3); }); });
}

void TForm4::FormShow(QObject*)
{
    Button3Click(Button3);
}

void TForm4::Button3Click(QObject*)
{
    scheduleShapeUpdate();
    ListBox1->clear();
    const platform::StringList catalogue = store::readSkinCatalogue(Form1.DataDir);
    for (qsizetype line = 0; line < catalogue.count(); ++line) {
        auto* row = new QListWidgetItem(catalogue.string(line), ListBox1);
        row->setToolTip(row->text());
    }
    const QString active = store::readActiveSkin(Form1.DataDir);
    if (store::isCompleteSkin(active))
        preview(active);
    // The last of several equal rows wins; letter case counts.
    for (int row = ListBox1->count() - 1; row >= 0; --row) {
        if (ListBox1->item(row)->text() == active) {
            ListBox1->setCurrentRow(row);
            break;
        }
    }
}

void TForm4::ListBox1Click(QObject*)
{
    const int row = ListBox1->ItemIndex();
    if (row < 0)
        return;
    const QString folder = ListBox1->item(row)->text();
    if (store::isCompleteSkin(folder))
        preview(folder);
}

void TForm4::Button2Click(QObject*)
{
    // Read before asking, so that an unreadable catalogue fails before the dialog opens.
    platform::StringList catalogue = store::readSkinCatalogue(Form1.DataDir);
    if (!LastSkinFolder.isEmpty() && !QFileInfo(LastSkinFolder).isDir())
        LastSkinFolder.clear();
    const std::optional<QString> chosen =
        selectDirectory(QStringLiteral("Выберите каталог Скина"), LastSkinFolder);
    if (!chosen)
        return;
    LastSkinFolder = *chosen;
    store::appendToSkinCatalogue(Form1.DataDir, std::move(catalogue), LastSkinFolder);
    Button3Click(Button3);
}

void TForm4::Button1Click(QObject*)
{
    // No row is selected when the catalogue lists no row equal to the active skin.
    const int row = ListBox1->ItemIndex();
    if (row < 0)
        throw platform::EStringListError(row);
    store::writeActiveSkin(Form1.DataDir, ListBox1->item(row)->text());
}

void TForm4::FormActivate(QObject*)
{
    setColor(Form1.Color());
    setTransparentColorValue(Color());
}

void TForm4::preview(const QString& folder)
{
    // Each step shows at once, so a step that fails leaves the ones before it in place.
    scheduleShapeUpdate();
    const store::SkinLayout layout = store::SkinLayout::read(folder, panel::layoutRanges());
    Image1->loadFromFile(store::skinFilePath(folder, QStringLiteral("left.png")));
    Image2->move(Image2->x(), layout.iconTop() + kSampleIconBelowIconTop);

    // The sample caption takes the font the bar's link captions take.
    QFont font = Label1->font();
    platform::setFontSize(font, layout.captionFontSize());
    Label1->setFontAndSize(font);
    Label1->setTextColor(platform::colorFromTColor(layout.captionFontColor()));
    platform::setFontName(font, layout.captionFontName());
    Label1->setFontAndSize(font);

    Label2->setText(layout.skinTitle());
}

} // namespace dialogs
