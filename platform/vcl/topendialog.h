#pragma once

#include <QString>

class QWidget;

namespace platform {

// The open-file dialog: shows every file and starts at the file chosen last, if any.
class TOpenDialog {
public:
    explicit TOpenDialog(QWidget* owner) : m_owner(owner) {}

    // Shows the dialog modally; true when the user confirmed a file.
    bool Execute();
    // The file confirmed last; a cancelled dialog leaves it as it was.
    const QString& FileName() const { return m_fileName; }

private:
    QWidget* m_owner;
    QString m_fileName;
};

} // namespace platform
