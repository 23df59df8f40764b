#include "dialogs/unit2.h"

#include "dialogs/foldertree.h"
#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
#include "platform/vcl/fonts.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

namespace dialogs {

// Button2Click leaves this alone, so a path from an earlier confirmation stays here after a
// cancel.
QString PendingFolder;

TForm2::TForm2(panel::TForm1& form1) : Form1(form1)
{
    setWindowTitle(QStringLiteral("Выберите папку"));
    setFont(platform::fontOfHeight(QStringLiteral("MS Sans Serif"), 11));
    setDesignGeometry(267, 186, 326, 218);

    // The tree's root stands for the desktop: what a user starts from is its top level.
    model = new FolderTreeModel(desktopStartFolders(), this);

    stv1 = new QTreeView(this);
    stv1->setGeometry(0, 5, 316, 146);
    stv1->setModel(model);
    stv1->setHeaderHidden(true);
    stv1->setIndentation(19);
    stv1->setSelectionMode(QAbstractItemView::SingleSelection);
    stv1->viewport()->installEventFilter(this);
    stv1->setAccessibleName(windowTitle()); // what a screen reader calls the tree

    Button1 = new QPushButton(QStringLiteral("Ок"), this);
    Button1->setGeometry(5, 155, 75, 25);
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setGeometry(90, 155, 75, 25);
    Button2->setAutoDefault(false);
    setTabOrder(stv1, Button1);
    setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Button1Click(Button1); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Button2Click(Button2); }); });
}

QString TForm2::selectedFolder() const
{
    // A selected row can yield one index per column, all for the same folder, so the first is
    // enough.
    const QModelIndexList selected = stv1->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : model->filePath(selected.constFirst());
}

void TForm2::Button1Click(QObject*)
{
    // Set before the panel's handler runs, so the handler finds the new path; it is empty when
    // nothing is selected.
    PendingFolder = selectedFolder();
    Form1.SpeedButton1Click(Button1);
    Close();
}

void TForm2::Button2Click(QObject*)
{
    Close();
    Form1.AddFromFolder = false;
}

void TForm2::FormClose(QObject*)
{
    // However the window is closed, the add command is no longer waiting for a folder.
    Form1.AddFromFolder = false;
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    // A right click selects the folder under the pointer, as a left click does.
    if (watched == stv1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The filter watches the viewport, so the event position is already in the coordinates
            // indexAt expects. Over empty space the index is invalid and the selection stays.
            const QModelIndex index = stv1->indexAt(mouse->position().toPoint());
            if (index.isValid())
                stv1->setCurrentIndex(index);
        }
    }
    // The press is passed on, not consumed, so the tree still handles it.
    return platform::TForm::eventFilter(watched, event);
}

} // namespace dialogs
