#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace platform {

// Reads whole numbers from a text file the way the settings file is read: values are
// separated by any run of characters with codes up to 32, a value is a run of at most 32
// other characters, code 26 ends the file, and a read at the end gives 0.
class TextNumberReader {
public:
    explicit TextNumberReader(QByteArray content);
    // Throws EInOutError for the file's I/O error (missing, a folder, unreadable).
    static TextNumberReader open(const QString& path);

    // Throws EInOutError "Invalid numeric input" for a run that is no integer.
    std::int32_t readInteger();

private:
    QByteArray m_content;
    qsizetype m_pos = 0;
};

// Replaces a text file's content as one step; throws EInOutError (old content kept).
void rewriteTextFile(const QString& path, const QByteArray& content);

} // namespace platform
