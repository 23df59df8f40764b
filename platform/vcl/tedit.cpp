/*
 * Edits by the user reach the handler through Qt's signals, while the setters change the value
 * with signals blocked and then run the handler as from code.
 */
#include "platform/vcl/tedit.h"

#include <QSignalBlocker>

namespace platform {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { onChange.runFromUser(this); });
}

void TEdit::setText(const QString& text)
{
    if (text == QLineEdit::text())
        return;
    {
        const QSignalBlocker quiet(this);
        QLineEdit::setText(text);
    }
    onChange.runFromCode(this);
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { onClick.runFromUser(this); });
}

void TCheckBox::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    {
        // Unblocked, toggled would run onClick as from the user, and then it would run again
        // below.
        const QSignalBlocker quiet(this);
        QCheckBox::setChecked(checked);
    }
    onClick.runFromCode(this);
}

} // namespace platform
