#include "platform/vcl/topendialog.h"

#include "platform/system/memory.h"
#include "platform/vcl/filetypenames.h"
#include "platform/vcl/qttranslations.h"

#include <QFileDialog>
#include <QPointer>

namespace platform {

bool TOpenDialog::Execute()
{
    // A dialog of its own for every run, gone when the run ends. The completion list under
    // the file name box is a window of its own that grabs the pointer and the keyboard while
    // it shows; a dialog kept between runs leaves it on the screen, still grabbing, when a
    // typed name is confirmed with Return.
    useQtTranslations();
    FileTypeNames types; // outlives the dialog, which uses it
    QPointer<QFileDialog> dialog = new QFileDialog(m_owner, Qt::Dialog);
    dialog->setIconProvider(&types);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!m_fileName.isEmpty())
        dialog->selectFile(m_fileName);
    const bool confirmed =
        dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty();
    if (confirmed)
        m_fileName = dialog->selectedFiles().constFirst();
    delete dialog;
    // A file dialog reads folders into a model of its own and leaves more than a megabyte of
    // freed memory to the allocator each time; a bar that runs for days gives it back.
    releaseFreedMemorySoon();
    return confirmed;
}

} // namespace platform
