/*
 * Reads integers one after another from text held in memory, and replaces text files whole, with
 * file errors turned into EInOutError. The constructor cuts the content at the end mark once; each
 * readInteger then moves the position on, so values come in file order.
 */
#include "platform/rtl/textfile.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/fileio.h"

namespace platform {

namespace {

constexpr char kEndOfFileMark = 26;
constexpr qsizetype kMaxRun = 32;

EInOutError ioError(int error, const QString& path)
{
    if (error == kNotRegularFile)
        return EInOutError(EInOutError::AccessDenied);
    // ENOENT alone does not tell a missing file from a missing folder, so the parent is looked at
    // for that code.
    return EInOutError::fromErrno(error, error == ENOENT && parentFolderMissing(path));
}

bool isSeparator(char c)
{
    // Without the cast, bytes from 128 up would be negative where char is signed and would count
    // as separators.
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

TextNumberReader::TextNumberReader(QByteArray content) : m_content(std::move(content))
{
    const qsizetype mark = m_content.indexOf(kEndOfFileMark);
    if (mark >= 0)
        m_content.truncate(mark);
}

TextNumberReader TextNumberReader::open(const QString& path)
{
    ReadResult read = readRegularFile(path);
    if (!read.ok())
        throw ioError(read.error, path);
    return TextNumberReader(std::move(read.data));
}

std::int32_t TextNumberReader::readInteger()
{
    const qsizetype size = m_content.size();
    while (m_pos < size && isSeparator(m_content[m_pos]))
        ++m_pos;
    if (m_pos == size)
        return 0;
    const qsizetype start = m_pos;
    // A run of 40 characters is split: this call takes 32, the next one the other 8.
    while (m_pos < size && m_pos - start < kMaxRun && !isSeparator(m_content[m_pos]))
        ++m_pos;
    const auto value = parseInteger(QByteArrayView(m_content).sliced(start, m_pos - start));
    if (!value)
        throw EInOutError(EInOutError::InvalidNumericInput);
    return *value;
}

void rewriteTextFile(const QString& path, const QByteArray& content)
{
    const FileResult written = writeFileSafely(path, content);
    if (!written.ok())
        throw ioError(written.error, path);
}

} // namespace platform
