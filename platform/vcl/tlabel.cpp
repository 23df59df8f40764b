#include "platform/vcl/tlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

namespace platform {

namespace {

constexpr int kTextFlags = Qt::TextExpandTabs;

class AccessibleLabel : public QAccessibleWidget {
public:
    explicit AccessibleLabel(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const TLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleLabel(const QString&, QObject* object)
{
    if (auto* label = dynamic_cast<TLabel*>(object))
        return new AccessibleLabel(label);
    return nullptr;
}

} // namespace

TLabel::TLabel(QWidget* parent, bool transparent) : QWidget(parent)
{
    static const bool registered = (QAccessible::installFactory(accessibleLabel), true);
    Q_UNUSED(registered);
    setAutoFillBackground(!transparent);
    setAttribute(Qt::WA_TranslucentBackground, transparent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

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
    const QRect box = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000),
                                                 int(Qt::AlignLeft | Qt::AlignTop) | kTextFlags, m_text);
    return box.size();
}

void TLabel::fitText()
{
    m_fitPending = !isVisible();
    if (!m_fitPending)
        adjustSize();
}

void TLabel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_fitPending)
        fitText();
}

void TLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), m_alignment)) | kTextFlags,
                          palette(), isEnabled(), m_text, foregroundRole());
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
