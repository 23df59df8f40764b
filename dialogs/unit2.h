#pragma once

#include "platform/vcl/tform.h"

#include <QString>

class QPushButton;
class QTreeView;

namespace panel {
class TForm1;
}

namespace dialogs {

class FolderTreeModel;

// The folder last taken by the chooser's "Ок", handed to the panel's add command.
extern QString PendingFolder;

// The folder chooser: a tree of folders that starts where a desktop user starts (the home
// folder, its standard folders, the file system's root); "Ок" adds the selected one as a link
// through the panel's add command.
class TForm2 : public platform::TForm {
public:
    explicit TForm2(panel::TForm1& form1);

    QTreeView* stv1;
    FolderTreeModel* model;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click(QObject* sender);
    void Button2Click(QObject* sender);

    // The folder selected in the tree, or empty when none is.
    QString selectedFolder() const;

protected:
    void FormClose(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    panel::TForm1& Form1;
};

} // namespace dialogs
