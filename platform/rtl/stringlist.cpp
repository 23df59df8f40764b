#include "platform/rtl/stringlist.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/fileio.h"

#include <QFile>

namespace platform {

StringList StringList::fromText(QByteArrayView text)
{
    StringList list;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p != '\0') {
        const char* start = p;
        while (p != end && *p != '\0' && *p != '\r' && *p != '\n')
            ++p;
        list.m_lines.append(QByteArray(start, p - start));
        if (p != end && *p == '\r')
            ++p;
        if (p != end && *p == '\n')
            ++p;
    }
    list.m_unread = QByteArray(p, end - p);
    return list;
}

QByteArray StringList::text() const
{
    qsizetype size = 0;
    for (const QByteArray& line : m_lines)
        size += line.size() + 2;
    QByteArray out;
    out.reserve(size + m_unread.size());
    for (const QByteArray& line : m_lines) {
        out.append(line);
        out.append("\r\n", 2);
    }
    out.append(m_unread);
    return out;
}

void StringList::loadFromFile(const QString& path)
{
    const ReadResult read = readRegularFile(path);
    // Thrown before the assignment, so a failed load leaves the list as it was.
    if (!read.ok())
        throw EFOpenError(path, systemReason(read.error));
    *this = fromText(read.data);
}

void StringList::saveToFile(const QString& path) const
{
    const FileResult written = writeFileSafely(path, text());
    if (!written.ok())
        throw EFCreateError(path, systemReason(written.error));
}

StringList StringList::update(const QString& path, const std::function<void(StringList&)>& change)
{
    StringList saved;
    const UpdateResult updated = updateFileSafely(path, [&](const QByteArray& content) {
        // Parsed from the content handed in, so the edit works on what the file holds at that
        // moment, not on an earlier load.
        saved = fromText(content);
        change(saved);
        return saved.text();
    });
    if (updated.readError != 0)
        throw EFOpenError(path, systemReason(updated.readError));
    if (updated.writeError != 0)
        throw EFCreateError(path, systemReason(updated.writeError));
    return saved;
}

const QByteArray& StringList::at(qsizetype index) const
{
    if (index < 0 || index >= m_lines.size())
        throw EStringListError(index);
    return m_lines[index];
}

QString StringList::string(qsizetype index) const
{
    return QFile::decodeName(at(index));
}

void StringList::deleteAt(qsizetype index)
{
    if (index < 0 || index >= m_lines.size())
        throw EStringListError(index);
    m_lines.removeAt(index);
}

void StringList::move(qsizetype from, qsizetype to)
{
    for (const qsizetype index : {from, to}) {
        if (index < 0 || index >= m_lines.size())
            throw EStringListError(index);
    }
    m_lines.move(from, to);
}

void StringList::add(const QString& line)
{
    m_lines.append(QFile::encodeName(line));
}

} // namespace platform
