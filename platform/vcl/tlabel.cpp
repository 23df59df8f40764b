/*
 * Draws a caption and fits its box to the text, putting the measuring off while the label is
 * hidden. Setters store state and trigger a layout update or repaint. fitText resizes at once or
 * leaves m_fitPending set for showEvent to settle. paintEvent works from that state: it fills the
 * box if opaque, moves the text colour off the window's key and hands drawTextOffKey a callback
 * that draws the text.
 */
#include "platform/vcl/tlabel.h"

#include "platform/vcl/colorkey.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/keysafe.h"
#include "platform/vcl/keytext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

namespace platform {

namespace {

// Shared by sizeHint and paintEvent: if the two differed, a caption with tabs would be drawn at
// another width than was measured.
constexpr int kTextFlags = Qt::TextExpandTabs;

class AccessibleLabel : public QAccessibleWidget {
public:
    explicit AccessibleLabel(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        // Blanks that place a caption are for the eye only.
        if (t == QAccessible::Name)
            return static_cast<const TLabel*>(widget())->text().trimmed();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleLabel(const QString&, QObject* object)
{
    // TLabel has no Q_OBJECT, so its meta-object carries QWidget's class name; the run-time type
    // has to identify it.
    if (auto* label = dynamic_cast<TLabel*>(object))
        return new AccessibleLabel(label);
    // Null lets Qt go on to its other factories.
    return nullptr;
}

} // namespace

TLabel::TLabel(QWidget* parent, bool transparent) : QWidget(parent), m_opaque(!transparent)
{
    // The static's initialiser runs once, so further labels do not install the factory again.
    static const bool registered = (QAccessible::installFactory(accessibleLabel), true);
    Q_UNUSED(registered);
    // The box is filled here, in a colour off the key.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, transparent);
    markAsText(this);
}

// Does not resize the label by itself; setCaption does that as well.
void TLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
    if (isVisible()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TLabel::setCaption(const QString& caption)
{
    setText(caption);
    fitText();
}

void TLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TLabel::setFontAndSize(const QFont& font)
{
    setFont(font);
    fitText();
}

QSize TLabel::sizeHint() const
{
    // With no wrap flag, lines break only at newlines in the text, so 2000 is no wrapping width.
    const QRect box = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000),
                                                 int(Qt::AlignLeft | Qt::AlignTop) | kTextFlags, m_text);
    return box.size();
}

void TLabel::fitText()
{
    m_fitPending = !isVisible();
    if (m_fitPending)
        return;
    nameInstalledFont();
    adjustSize();
}

void TLabel::nameInstalledFont()
{
    if (QFont named = font(); useInstalledFamily(named))
        setFont(named);
}

void TLabel::setVisible(bool visible)
{
    // Shown on a window that is on the screen, a label measures its text before it is told so.
    if (visible && (isWindow() || (parentWidget() && parentWidget()->isVisible())))
        nameInstalledFont();
    QWidget::setVisible(visible);
}

void TLabel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The widget already counts as visible here, so fitText measures now and clears the flag
    // instead of deferring again.
    if (m_fitPending)
        fitText();
}

void TLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    // QWidget repaints on a palette change, which is why setTextColor calls no update().
    QWidget::changeEvent(event);
}

void TLabel::setTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLabel::setBackgroundColor(const QColor& color, Backing backing)
{
    m_backing = backing;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void TLabel::paintEvent(QPaintEvent*)
{
    const std::optional<QColor> key = windowKey(this);
    QPainter painter(this);
    const QColor box = palette().color(QPalette::Window);
    // A box in the key's colour is see-through: the key lies beneath all of the text.
    const bool boxIsKey =
        m_opaque && m_backing == Backing::SeeThrough && key && box.rgb() == key->rgb();
    // Where a compositing manager shows the key transparent, letters blend with the desktop.
    const bool blendWithDesktop = key && keyShownTransparent(this);
    if (m_opaque) {
        if (boxIsKey && blendWithDesktop && !drawingForShape()) {
            // Clear erases to zero alpha; painting a transparent colour with SourceOver would
            // change nothing. The mode must go back before the text is drawn.
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillRect(rect(), Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            painter.fillRect(rect(),
                             m_backing == Backing::SeeThrough ? box : awayFromKey(box, key));
        }
    }
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, awayFromKey(colours.color(QPalette::WindowText), key));
    const auto drawText = [&](QPainter& p) {
        style()->drawItemText(&p, contentsRect(),
                              int(QStyle::visualAlignment(layoutDirection(), m_alignment)) |
                                  kTextFlags,
                              colours, isEnabled(), m_text, QPalette::WindowText);
    };
    // Stays empty without a key, when letters blend with the desktop, or over an opaque box that
    // is not see-through in the key's colour.
    QRegion overKey;
    if (key && !blendWithDesktop) {
        const qreal ratio = devicePixelRatioF();
        // An opaque box hides what lies beneath it.
        if (boxIsKey)
            overKey = QRect(QPoint(0, 0), (QSizeF(size()) * ratio).toSize());
        else if (!m_opaque)
            overKey = keyBeneathText(this);
    }
    drawTextOffKey(painter, rect(), devicePixelRatioF(), overKey, drawText);
}

} // namespace platform
