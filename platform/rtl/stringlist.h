#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace platform {

// A list of text lines as the data files hold them: bytes in the system's 8-bit encoding,
// kept unchanged so that a line survives a load and a save byte for byte.
class StringList {
public:
    StringList() = default;
    explicit StringList(QList<QByteArray> lines) : m_lines(std::move(lines)) {}

    // A line ends at CR, LF or CR LF; a NUL ends the text; a final line end adds no line.
    static StringList fromText(QByteArrayView text);
    // Every line followed by CR LF, the last one included; then the bytes from the NUL on.
    QByteArray text() const;

    // Throws EFOpenError with the path and the system's reason.
    void loadFromFile(const QString& path);
    // Replaces the file as one step; throws EFCreateError and then leaves the file as it was.
    void saveToFile(const QString& path) const;
    // Loads the file, lets `change` edit the list and saves it, as one change that no other
    // writer of ours interleaves with and that keeps what others wrote meanwhile (see
    // updateFileSafely). Throws as loadFromFile and saveToFile do; an exception of `change`
    // leaves the file alone. Returns the list as saved.
    static StringList update(const QString& path, const std::function<void(StringList&)>& change);

    qsizetype count() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Throw EStringListError for an index outside the list.
    const QByteArray& at(qsizetype index) const;
    QString string(qsizetype index) const;
    void deleteAt(qsizetype index);

    void add(QByteArray line) { m_lines.append(std::move(line)); }
    void add(const QString& line);
    // Moves line `from` to place `to`; throws EStringListError for either outside the list.
    void move(qsizetype from, qsizetype to);
    // The lines go; what follows a NUL stays.
    void clear() { m_lines.clear(); }
    const QList<QByteArray>& lines() const { return m_lines; }
    // What the text held from its first NUL on, which no reader reads.
    const QByteArray& unread() const { return m_unread; }

    friend bool operator==(const StringList&, const StringList&) = default;

private:
    QList<QByteArray> m_lines;
    // Kept byte for byte and written back after the lines: a write must not lose what the
    // file holds beyond the end of its text (a NUL typed by mistake, a file half-overwritten).
    // Behind the NUL it stays out of every reader's sight, as it was.
    QByteArray m_unread;
};

} // namespace platform
