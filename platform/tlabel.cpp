/*
 * Sets QLabel up as a tight box: with margins and indent at 0, the adjustSize() after each caption
 * or font change fits it to the text alone.
 */
#include "platform/tlabel.h"

namespace platform {

TLabel::TLabel(QWidget* parent, bool transparent) : QLabel(parent)
{
    // Keeps a caption that contains tags from being rendered as rich text.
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
    adjustSize();
}

void TLabel::setFontAndSize(const QFont& font)
{
    setFont(font);
    adjustSize();
}

void TLabel::setTextColor(const QColor& color)
{
    // Changing a copy of the current palette keeps the label's other colours.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLabel::setBackgroundColor(const QColor& color)
{
    // The colour shows only where the background is filled, which the constructor turns on for
    // opaque labels.
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

} // namespace platform
