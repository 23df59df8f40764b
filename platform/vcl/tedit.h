#pragma once

#include "platform/vcl/changehandler.h"

#include <QCheckBox>
#include <QLineEdit>

namespace platform {

// An edit box whose onChange runs when its text really changes, typed or set from code.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent);
    void setText(const QString& text);

    ChangeHandler onChange;
};

// A check box whose onClick runs whenever its checked state changes, also from code.
class TCheckBox : public QCheckBox {
public:
    explicit TCheckBox(QWidget* parent);
    void setChecked(bool checked);

    ChangeHandler onClick;
};

} // namespace platform
