#include "platform/vcl/tlabel.h"

#include "platform/vcl/keysafe.h"

#include <QPainter>
#include <QStyle>

namespace platform {

TLabel::TLabel(QWidget* parent, bool transparent) : QLabel(parent), m_opaque(!transparent)
{
    setTextFormat(Qt::PlainText);
    // The box is filled here, in a colour off the key.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, transparent);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
}

void TLabel::setCaption(const QString& caption)
{
    setText(caption);
    fitText();
}

void TLabel::setFontAndSize(const QFont& font)
{
    setFont(font);
    fitText();
}

void TLabel::fitText()
{
    m_fitPending = !isVisible();
    if (!m_fitPending)
        adjustSize();
}

void TLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (m_fitPending)
        fitText();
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
    if (m_opaque) {
        const QColor box = palette().color(QPalette::Window);
        painter.fillRect(rect(), m_backing == Backing::SeeThrough ? box : awayFromKey(box, key));
    }
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, awayFromKey(colours.color(QPalette::WindowText), key));
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), colours,
                          isEnabled(), text(), QPalette::WindowText);
}

} // namespace platform
