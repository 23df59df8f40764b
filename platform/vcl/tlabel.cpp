#include "platform/vcl/tlabel.h"

namespace platform {

TLabel::TLabel(QWidget* parent, bool transparent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(!transparent);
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

void TLabel::setBackgroundColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

} // namespace platform
