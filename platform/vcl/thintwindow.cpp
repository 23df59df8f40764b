#include "platform/vcl/thintwindow.h"

#include "platform/system/windowsystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <memory>

namespace platform {

namespace {

constexpr const char* kHintProperty = "trellaneHint";
// Where Qt puts a tooltip: just right of the pointer and below an arrow of the usual size.
constexpr QPoint kBesidePointer{2, 16};
// As long as Qt shows a tooltip.
constexpr std::chrono::milliseconds kShownFor{10000};

// The hint's window, drawn as the desktop draws tooltips. It takes no input: the pointer's
// movement and clicks go to the window beneath.
class THintWindow final : public QLabel {
public:
    THintWindow()
        : QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget |
                              Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        ensurePolished();
        setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
        setFrameStyle(QFrame::NoFrame);
        setAlignment(Qt::AlignLeft);
        setIndent(1);
        // A file's name is shown as it is, whatever markup it looks like.
        setTextFormat(Qt::PlainText);
        setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) /
                         255.0);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QStylePainter painter(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, option);
        painter.end();
        QLabel::paintEvent(event);
    }
};

// Beside the pointer, kept on its screen as Qt keeps a tooltip: above the pointer where there
// is no room below it, left of it where there is none on the right.
QPoint hintPlace(QPoint pointer, QSize size, const QRect& screen)
{
    QPoint p = pointer + kBesidePointer;
    if (p.x() + size.width() > screen.right() + 1)
        p.rx() -= 4 + size.width();
    if (p.y() + size.height() > screen.bottom() + 1)
        p.ry() -= 24 + size.height();
    p.setX(std::clamp(p.x(), screen.left(),
                      std::max(screen.left(), screen.right() + 1 - size.width())));
    p.setY(std::clamp(p.y(), screen.top(),
                      std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return p;
}

// Shows the hints of one window's controls and owns the window they show in. A child of that
// window, so both go with it.
class HintKeeper final : public QObject {
public:
    static HintKeeper* find(QWidget* window)
    {
        for (QObject* child : window->children())
            if (auto* keeper = dynamic_cast<HintKeeper*>(child))
                return keeper;
        return nullptr;
    }

    static HintKeeper& of(QWidget* window)
    {
        HintKeeper* keeper = find(window);
        return keeper ? *keeper : *new HintKeeper(window);
    }

    void watch(QWidget* control) { control->installEventFilter(this); }

    void hideFor(const QWidget* control)
    {
        if (control == m_shownFor)
            hide();
    }

    void hide()
    {
        m_expiry.stop();
        disconnect(m_controlGone);
        m_shownFor = nullptr;
        if (m_hint)
            m_hint->hide();
    }

    QString shown() const { return m_hint && m_hint->isVisible() ? m_hint->text() : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            // The hint stands beside the pointer on the window as it was.
            if (event->type() == QEvent::Move || event->type() == QEvent::Hide)
                hide();
            return false;
        }
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::ToolTip: {
            const QString text = control->property(kHintProperty).toString();
            if (text.isEmpty())
                return false;
            show(control, text, static_cast<QHelpEvent*>(event)->globalPos());
            event->accept();
            return true;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Hide:
            hideFor(control);
            return false;
        default:
            return false;
        }
    }

private:
    explicit HintKeeper(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        m_expiry.setSingleShot(true);
        connect(&m_expiry, &QTimer::timeout, this, [this] { hide(); });
    }

    void show(QWidget* control, const QString& text, QPoint pointer)
    {
        if (!m_hint)
            m_hint = std::make_unique<THintWindow>();
        m_hint->setText(text);
        m_hint->adjustSize();
        const QScreen* screen = QGuiApplication::screenAt(pointer);
        if (!screen)
            screen = control->screen();
        m_hint->move(hintPlace(pointer, m_hint->size(), screen->geometry()));
        m_hint->show();
        // Qt gives the window its whole rectangle for input as it shows it.
        takeNoInput(m_hint.get());
        disconnect(m_controlGone);
        m_shownFor = control;
        m_controlGone = connect(control, &QObject::destroyed, this, [this] { hide(); });
        m_expiry.start(kShownFor);
    }

    QWidget* m_window;
    std::unique_ptr<THintWindow> m_hint; // made when first shown
    QPointer<QWidget> m_shownFor;
    QMetaObject::Connection m_controlGone;
    QTimer m_expiry; // runs only while a hint shows
};

} // namespace

void setHint(QWidget* control, const QString& text)
{
    control->setProperty(kHintProperty, text);
    // A tooltip takes text that looks like markup for markup; escaped in a span that keeps
    // blanks, it reads the characters themselves.
    control->setToolTip(text.isEmpty() ? QString()
                                       : QStringLiteral("<span style=\"white-space:pre\">") +
                                             text.toHtmlEscaped() + QStringLiteral("</span>"));
    HintKeeper& keeper = HintKeeper::of(control->window());
    keeper.hideFor(control);
    if (!text.isEmpty())
        keeper.watch(control);
}

QString hintText(const QWidget* control)
{
    return control->property(kHintProperty).toString();
}

void hideHint(QWidget* window)
{
    if (HintKeeper* keeper = HintKeeper::find(window))
        keeper->hide();
}

QString shownHint(QWidget* window)
{
    const HintKeeper* keeper = HintKeeper::find(window);
    return keeper ? keeper->shown() : QString();
}

} // namespace platform
