#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace platform {

// Icons as the file dialog's own provider gives them, and a file's type named by its MIME
// type ("application/pdf") rather than by the type's description ("PDF document"). The
// description is read from the type's XML file with every language's translation of it,
// and kept for as long as the program runs: a dialog that lists a new folder reads one file
// for each new type there, and over a day of use those small kept pieces, made while the
// dialog's larger ones come and go, spread across the bar's heap.
class FileTypeNames : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase m_types;
};

} // namespace platform
