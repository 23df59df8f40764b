// The bar as designed: its controls, timers and menus.
#include "panel/unit1.h"

#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "panel/hourcolor.h"
#include "platform/rtl/errorreport.h"
#include "platform/system/fileicons.h"
#include "platform/system/launchfeedback.h"
#include "platform/system/pointerwatch.h"
#include "platform/system/screen.h"
#include "platform/system/shell.h"
#include "platform/system/windowsystem.h"
#include "platform/vcl/colorkey.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/resources.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/thintwindow.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tprogresscyl.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"
#include "volume/volumecontrol.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace panel {

namespace {

platform::TImage* makeImage(QWidget* parent, int left, int top, int width, int height,
                            const char* pictureName)
{
    auto* image = new platform::TImage(parent);
    image->setGeometry(left, top, width, height);
    image->setPicture(platform::designPicture(pictureName));
    return image;
}

// Runs a handler from the event loop: an error it raises is shown, and the program goes on.
template <typename Handler> auto handler(Handler h)
{
    return [h](auto&&...) { platform::guarded(h); };
}

} // namespace

TForm1::TForm1(std::unique_ptr<volume::VolumeDevices> soundDevices)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), shell(&platform::systemShell()),
      m_icons(std::make_unique<platform::FileIcons>())
{
    VolumeControl1 = new volume::TVolumeControl(this, std::move(soundDevices));
    platform::makeBarWindow(this);
    setWindowTitle(QStringLiteral("Trellane"));
    // The bar is never the active window, and the hints of its tiles and slider are its
    // only words.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Files and folders dragged from a file manager are added as links.
    setAcceptDrops(true);
    setGeometry(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);
    setFont(platform::fontOfHeight(QStringLiteral("MS Sans Serif"), 11));
    setColor(QColor(192, 192, 192)); // silver until the hourly colour comes
    createMenus();
    createDesign();
    // While a program opened from a tile is starting, the pointer over the bar says so.
    platform::launchFeedback().setBusyWindow(this);
    describeDesign();
    if (QScreen* primary = QGuiApplication::primaryScreen())
        connect(primary, &QScreen::geometryChanged, this, [this] { wakeHotZonePoll(); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { wakeHotZonePoll(); });
    updateTimerIdling();
}

TForm1::~TForm1() = default;

void TForm1::createDesign()
{
    Image13 = makeImage(this, 121, -1, 46, 61, "bar-right");
    Image13->setCenter(true);
    Image12 = makeImage(this, 61, -1, 60, 61, "bar-middle");
    Image12->setStretch(true);
    Image1 = makeImage(this, 8, -1, 53, 65, "bar-left");
    for (platform::TImage* bar : {Image13, Image12, Image1})
        bar->onMouseMove = [this](QObject* s, Qt::KeyboardModifiers m, int x, int y) {
            Image1MouseMove(s, m, x, y);
        };

    Image11 = makeImage(this, 109, 1, 48, 49, "highlight");
    Image11->setVisible(false);

    ProgressCyl2 = new platform::TProgressCyl(this);
    ProgressCyl2->setGeometry(35, 25, 63, 12);
    ProgressCyl2->setRange(0, 255);
    ProgressCyl2->setPosition(100);

    Image22 = makeImage(this, 111, 8, 31, 36, "switch-on");
    Image22->popupMenu = [this] { return popupMenu(1); };
    Image22->onClick.handler = [this](QObject* s) { Image22Click(s); };

    Label2 = new platform::TLabel(this, /*transparent=*/false);
    Label2->move(40, 41);
    Label2->setFontAndSize(platform::fontOfHeight(QStringLiteral("Times New Roman"), 9));
    Label2->setTextColor(QColor(0x33, 0x33, 0x33));
    Label2->setBackgroundColor(QColor(192, 192, 192));
    Label2->setCaption(QStringLiteral("Trellane"));
    showCaption(Label2);

    Image3 = makeImage(this, 111, 8, 31, 36, "switch-off");
    Image3->popupMenu = [this] { return popupMenu(1); };
    Image3->onClick.handler = [this](QObject* s) { Image3Click(s); };

    ScrollBar1 = new platform::TScrollBar(this);
    ScrollBar1->setGeometry(30, 12, 71, 11);
    ScrollBar1->setRange(0, 255);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(20); // LargeChange
    ScrollBar1->setPageSize(30);
    platform::setHint(ScrollBar1, QStringLiteral("Громкость"));
    ScrollBar1->onChange.handler = [this](QObject* s) { ScrollBar1Change(s); };

    CheckBox1 = new platform::TCheckBox(this);
    CheckBox1->setGeometry(20, 2, 7, 10);
    CheckBox1->setChecked(true);
    CheckBox1->setVisible(false);
    CheckBox1->onClick.handler = [this](QObject* s) { CheckBox1Click(s); };

    Timer1 = new platform::TTimer(this, kHoldTime);
    Timer1->onTimer = [this](QObject* s) { Timer1Timer(s); };
    Timer2 = new platform::TTimer(this, kResponseTime);
    Timer2->onTimer = [this](QObject*) { pollHotZone(); };
    Timer3 = new platform::TTimer(this, hourlyColourInterval());
    Timer3->onTimer = [this](QObject* s) { Timer3Timer(s); };
}

void TForm1::createMenus()
{
    // The commands exist from the start, for the code that renames and runs them; the menus
    // that show them, and their pictures, are made when a menu is first opened.
    N4 = new QAction(QStringLiteral("Добавить"), this);
    N1 = new QAction(QStringLiteral("Файл"), this);
    N5 = new QAction(QStringLiteral("Папку"), this);
    X1 = new QAction(QStringLiteral("X"), this);
    N7 = new QAction(QStringLiteral("Оформление"), this);
    N6 = new QAction(QStringLiteral("Настройки"), this);
    N2 = new QAction(QStringLiteral("Закрыть"), this);
    N3 = new QAction(QStringLiteral("Удалить"), this);

    const std::pair<QAction*, void (TForm1::*)(QObject*)> commands[] = {
        {N1, &TForm1::SpeedButton1Click}, {N5, &TForm1::N5Click}, {X1, &TForm1::X1Click},
        {N7, &TForm1::N7Click},           {N6, &TForm1::N6Click}, {N2, &TForm1::N2Click},
        {N3, &TForm1::N3Click},
    };
    for (const auto& entry : commands) {
        QAction* action = entry.first;
        const auto command = entry.second;
        connect(action, &QAction::triggered, this,
                handler([this, action, command] { (this->*command)(action); }));
    }
}

QMenu* TForm1::popupMenu(int which)
{
    if (!PopupMenu1)
        buildMenus();
    return which == 1 ? PopupMenu1 : PopupMenu2;
}

void TForm1::buildMenus()
{
    const auto glyph = [](QAction* action, const char* name) {
        action->setIcon(QIcon(QPixmap::fromImage(platform::designPicture(name))));
    };
    glyph(N4, "menu-add");
    glyph(N1, "menu-file");
    glyph(N5, "menu-folder");
    glyph(X1, "menu-power");
    glyph(N7, "menu-skin");
    glyph(N6, "menu-settings");
    glyph(N2, "menu-close");
    glyph(N3, "menu-delete");

    // The menus are windows of their own, owned here rather than made children of the bar:
    // drawing the bar's shape would otherwise lay them (and their fonts) out.
    m_menus[0] = std::make_unique<QMenu>();
    PopupMenu1 = m_menus[0].get();
    auto* add = new QMenu(PopupMenu1);
    add->addActions({N1, N5});
    N4->setMenu(add);
    PopupMenu1->addActions({N4, X1, N7, N6, N2});
    PopupMenu1->setDefaultAction(X1);

    m_menus[1] = std::make_unique<QMenu>();
    PopupMenu2 = m_menus[1].get();
    PopupMenu2->addAction(N3);

    for (QMenu* menu : {PopupMenu1, PopupMenu2})
        holdWhileOpen(menu);
}

int TForm1::Left() const
{
    return platform::screenLayout().fromRoot(pos()).x();
}

int TForm1::Top() const
{
    return platform::screenLayout().fromRoot(pos()).y();
}

void TForm1::setTop(int top)
{
    placeAt(Left(), top);
}

void TForm1::placeAt(int left, int top)
{
    if (m_placeHeld)
        return;
    move(platform::screenLayout().toRoot(QPoint(left, top)));
    updateTimerIdling();
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    updateTimerIdling();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    wakeHotZonePoll(); // a wider bar has a wider hot zone
}

void TForm1::updateTimerIdling()
{
    // The hold timer's ticks slide a bar up; while it is hidden they change nothing.
    Timer1->setIdle(Top() <= HiddenTop);
    // Coming down, the bar shows its icons from the first step.
    if (Top() > HiddenTop)
        loadPendingIcons();
}

void TForm1::setColor(const QColor& color)
{
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    m_shape.setKey(color);
}

void TForm1::setAlphaBlend(bool on, int value)
{
    m_alphaBlend = on;
    m_alphaBlendValue = value;
    platform::setOpacity(this, on ? value / 255.0 : 1.0);
}

void TForm1::applyOpacity(std::int32_t opacity)
{
    if (opacity > 254)
        setAlphaBlend(false, m_alphaBlendValue);
    else
        setAlphaBlend(true, opacity & 0xFF);
}

void TForm1::updateShape()
{
    m_shape.updateNow();
}

void TForm1::setVisible(bool visible)
{
    if (visible) {
        m_shape.flush(); // shown with its shape, never first as a full rectangle
        platform::keepOffTaskbar(this);
    }
    QWidget::setVisible(visible);
    if (visible && !m_captionsShown)
        QTimer::singleShot(0, this, [this] { showWaitingCaptions(); });
}

// Captions wait until the bar is on the screen: laying out their text loads the font
// database, which costs more than the rest of start-up together, and a hidden bar shows no
// more of a caption than the feet of its letters.
void TForm1::showCaption(platform::TLabel* label)
{
    if (m_captionsShown) {
        label->show();
    } else {
        label->hide(); // not shown with the bar: it comes after
        m_waitingCaptions.append(label);
    }
}

void TForm1::showWaitingCaptions()
{
    m_captionsShown = true;
    for (platform::TLabel* label : std::exchange(m_waitingCaptions, {}))
        label->show();
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_shape.paintBackground(painter, m_color);
    // Whatever changed on the bar (colour, pictures, tiles, the level, the frame, a switch)
    // is painted; the see-through shape follows after this turn of the event loop.
    m_shape.schedule();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Nothing is saved at exit: every file was written when it changed.
    event->accept();
}

} // namespace panel
