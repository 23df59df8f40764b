#include "dialogs/unit3.h"

#include "panel/unit1.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/errorreport.h"
#include "platform/rtl/errors.h"
#include "platform/vcl/colorkey.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/resources.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"
#include "store/optionsfile.h"

#include <QFrame>
#include <QPushButton>
#include <QScopedValueRollback>

#include <cstdint>

namespace dialogs {

namespace {

constexpr int kOpacityMax = 255;
constexpr int kResponseTimeMax = 5000;

// Captions fill their boxes with the window's colour (see colourCaptions).
platform::TLabel* makeLabel(QWidget* parent, int left, int top, const QString& caption)
{
    auto* label = new platform::TLabel(parent, /*transparent=*/false);
    label->move(left, top);
    label->setCaption(caption);
    return label;
}

QFrame* makeBevel(QWidget* parent, const QRect& place)
{
    auto* bevel = new QFrame(parent);
    bevel->setGeometry(place);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // A frame is drawn, not worked: the pointer reaches what lies under it. It draws its
    // lines only, so the captions within it are cut out with the colour key.
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    bevel->setAttribute(Qt::WA_NoSystemBackground);
    return bevel;
}

platform::TTrackBar* makeTrackBar(QWidget* parent, const QRect& place, int maximum,
                                  const QString& hint)
{
    auto* slider = new platform::TTrackBar(parent);
    slider->setGeometry(place);
    slider->setRange(0, maximum);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setToolTip(hint);
    return slider;
}

platform::TEdit* makeEdit(QWidget* parent, const QRect& place, const QString& text)
{
    auto* edit = new platform::TEdit(parent);
    edit->setGeometry(place);
    edit->setText(text);
    return edit;
}

} // namespace

TForm3::TForm3(panel::TForm1& form1) : Form1(form1)
{
    setWindowTitle(QStringLiteral("Настройки"));
    setDesignGeometry(626, 232, 246, 305);
    setFont(platform::fontOfHeight(QStringLiteral("MS Sans Serif"), 11));
    useDialogTextColours();
    // Red with a fuchsia key, as designed, until the first opening takes the bar's colour.
    setColor(Qt::red);
    setTransparentColorValue(Qt::magenta);
    createDesign();
    colourCaptions();
}

void TForm3::createDesign()
{
    // Created bottom to top. The background picture is opaque, so the about group's frame
    // beneath it stays hidden, as it does in the window's design.
    Bevel2 = makeBevel(this, QRect(5, 185, 226, 81));

    Image1 = new platform::TImage(this);
    Image1->setGeometry(0, 0, 238, 271);
    Image1->setPicture(platform::designPicture("settings-background"));

    Label1 = new platform::TLabel(this, /*transparent=*/false);
    Label1->move(70, 0);
    QFont title = platform::fontOfHeight(QStringLiteral("Calibri"), 19);
    title.setUnderline(true);
    Label1->setFontAndSize(title);
    Label1->setCaption(QStringLiteral("Настройки"));

    Label2 = makeLabel(this, 20, 30, QStringLiteral("Прозрачность"));
    Label3 = makeLabel(this, 20, 70, QStringLiteral("Время задержания"));
    Label4 = makeLabel(this, 155, 90, QStringLiteral("мСек"));
    Label5 = makeLabel(this, 20, 110, QStringLiteral("Время отклика в неактиве"));
    Label6 = makeLabel(this, 155, 155, QStringLiteral("мСек"));
    Label7 = makeLabel(this, 30, 205, QStringLiteral("Панель быстрого запуска"));
    Label8 = makeLabel(this, 30, 220, QStringLiteral("V 1.20"));
    Label9 = makeLabel(this, 30, 233, QStringLiteral("© 2026 Vorskar"));
    Label10 = makeLabel(this, 30, 248, QStringLiteral("Живёт у верха экрана"));
    Label11 = makeLabel(this, 15, 185, QStringLiteral("О программе"));

    Bevel1 = makeBevel(this, QRect(5, 25, 226, 156));

    Proz1 = makeTrackBar(this, QRect(40, 45, 150, 21), kOpacityMax,
                         QStringLiteral("Прозрачность программы"));

    Save1 = new QPushButton(QStringLiteral("Сохранить"), this);
    Save1->setGeometry(150, 190, 75, 25);
    Save1->setAutoDefault(false);
    Save1->setVisible(false);

    Edit1 = makeEdit(this, QRect(50, 85, 101, 21), QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Время нахождении программы в развернутом положении."));

    vrem1 = makeTrackBar(
        this, QRect(40, 125, 150, 21), kResponseTimeMax,
        QStringLiteral("Если программа в неактиве, вы в другой программе, то при наведении на верх "
                       "экрана, необходимо не убирать курсов в течении этого времени. Сделано для "
                       "более жесткого контроля от случайных наведений."));

    Edit2 = makeEdit(this, QRect(50, 150, 101, 21), QStringLiteral("Edit2"));

    // A screen reader names each control by the caption above it.
    Proz1->setAccessibleName(Label2->text());
    Edit1->setAccessibleName(Label3->text() + QLatin1String(", ") + Label4->text());
    vrem1->setAccessibleName(Label5->text());
    Edit2->setAccessibleName(Label5->text() + QLatin1String(", ") + Label6->text());

    setTabOrder(Proz1, Save1);
    setTabOrder(Save1, Edit1);
    setTabOrder(Edit1, vrem1);
    setTabOrder(vrem1, Edit2);

    Proz1->onChange.handler = [this](QObject* sender) { Proz1Change(sender); };
    Edit1->onChange.handler = [this](QObject* sender) { Edit1Change(sender); };
    vrem1->onChange.handler = [this](QObject* sender) { vrem1Change(sender); };
    Edit2->onChange.handler = [this](QObject* sender) { Edit2Change(sender); };
    connect(Save1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Save1Click(Save1); }); });
}

void TForm3::FormShow(QObject*)
{
    // The bar stays down while its settings are being changed.
    Form1.Timer1->setEnabled(false);
}

void TForm3::FormActivate(QObject*)
{
    // Each control that changes saves at once, through its own handler; a control that
    // already shows its value saves nothing.
    m_fileSeen = platform::fileState(store::optionsFilePath(Form1.DataDir));
    const store::WindowOptions options = store::readWindowOptions(Form1.DataDir);
    Proz1->setPosition(options.opacity);
    Edit1->setText(platform::intToStr(options.holdTime));
    Edit2->setText(platform::intToStr(options.responseTime));

    setColor(Form1.Color());
    colourCaptions();
    setTransparentColorValue(Color());
}

void TForm3::colourCaptions()
{
    // The boxes behind the captions' letters take the window's colour, which is also its
    // colour key: the desktop shows between the letters as it does around the picture.
    for (platform::TLabel* caption :
         {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11})
        caption->setBackgroundColor(Color(), platform::TLabel::Backing::SeeThrough);
}

void TForm3::FormClose(QObject*)
{
    Form1.Timer1->setEnabled(true);
    Form1.Timer1Timer(Form1.Timer1);
}

void TForm3::Proz1Change(QObject*)
{
    Form1.applyOpacity(Proz1->position());
    save(Field::Opacity);
}

void TForm3::Edit1Change(QObject*)
{
    if (!Edit1->text().isEmpty())
        Form1.Timer1->setInterval(static_cast<std::uint32_t>(platform::strToInt(Edit1->text())));
    save(Field::HoldTime);
}

void TForm3::vrem1Change(QObject*)
{
    // Saved first: when the file cannot be written, the box and the poll keep their values.
    save(Field::ResponseTime);
    Edit2->setText(platform::intToStr(vrem1->position()));
    Form1.Timer2->setInterval(static_cast<std::uint32_t>(vrem1->position()));
}

void TForm3::Edit2Change(QObject*)
{
    if (!Edit2->text().isEmpty())
        vrem1->setPosition(platform::strToInt(Edit2->text()));
}

void TForm3::Save1Click(QObject*)
{
    store::writeOptions(Form1.DataDir, Proz1->position(), holdTimeToWrite(), vrem1->position());
}

void TForm3::save(Field changed)
{
    // Controls set to what the file already holds need no save.
    if (m_takingUp)
        return;
    // The file may have changed on disk since the window last saw it: the other two
    // values are taken from it, so that this save writes only the user's change.
    takeUpFileChange(changed);
    // The invisible button is clicked from code: its handler runs in place, so a failed
    // write ends the change handler that asked for it.
    Save1Click(Save1);
    m_fileSeen = platform::fileState(store::optionsFilePath(Form1.DataDir));
}

void TForm3::takeUpFileChange()
{
    takeUpFileChange(Field::None);
}

void TForm3::takeUpFileChange(Field keep)
{
    const platform::FileState now = platform::fileState(store::optionsFilePath(Form1.DataDir));
    if (now == m_fileSeen)
        return;
    store::WindowOptions options;
    try {
        options = store::readWindowOptions(Form1.DataDir);
    } catch (const platform::Exception&) {
        // A file that cannot be read gives nothing to take up: the next save replaces it
        // with what the window shows, as a save always did.
        return;
    }
    m_fileSeen = now;
    // Each control applies its value to the bar as it changes, as when the window opens;
    // the file holds them already.
    const QScopedValueRollback takingUp(m_takingUp, true);
    if (keep != Field::Opacity)
        Proz1->setPosition(options.opacity);
    if (keep != Field::HoldTime)
        Edit1->setText(platform::intToStr(options.holdTime));
    if (keep != Field::ResponseTime)
        Edit2->setText(platform::intToStr(options.responseTime));
}

QString TForm3::holdTimeToWrite() const
{
    // The readers take the fields by their order and need whole numbers of at most 32
    // characters, so the box's text is never written as typed. A number is written in plain
    // digits ("007" as 7, "$10" as 16); anything else (an empty box, a half-typed or wrong
    // text) writes the hold time the bar uses now, which is the last number the box held.
    if (const auto typed = platform::tryStrToInt(Edit1->text()))
        return platform::intToStr(*typed);
    return platform::intToStr(static_cast<std::int32_t>(Form1.Timer1->interval()));
}

} // namespace dialogs
