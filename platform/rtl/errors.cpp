/*
 * Builds the texts of the exceptions and maps I/O codes and errno values to them. The subclasses
 * here format their message first and hand it to the base class, which keeps it both as a QString
 * and as UTF-8.
 */
#include "platform/rtl/errors.h"

#include <cerrno>

namespace platform {

// m_utf8 is made from the member, not from the parameter, which has been moved from by then. This
// relies on m_message being declared first. Keeping the bytes lets what() return a pointer that
// lives as long as the exception.
Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

// Both values go into one arg() call, so a "%2" inside the path stays as it is instead of being
// replaced by the reason.
EFOpenError::EFOpenError(const QString& path, const QString& reason)
    : Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason))
{
}

EFCreateError::EFCreateError(const QString& path, const QString& reason)
    : Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason))
{
}

EStringListError::EStringListError(qsizetype index)
    : Exception(QStringLiteral("List index out of bounds (%1)").arg(index))
{
}

EConvertError EConvertError::notInteger(const QString& text)
{
    return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

EConvertError EConvertError::notBoolean(const QString& text)
{
    return EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

EInOutError::EInOutError(int code) : Exception(textFor(code)), m_code(code) {}

// Takes the text as given, for codes that textFor would describe wrongly.
EInOutError::EInOutError(int code, const QString& text) : Exception(text), m_code(code) {}

QString EInOutError::textFor(int code)
{
    switch (code) {
    case FileNotFound:
        return QStringLiteral("File not found");
    case InvalidFilename:
        return QStringLiteral("Invalid filename");
    case TooManyOpenFiles:
        return QStringLiteral("Too many open files");
    case AccessDenied:
        return QStringLiteral("File access denied");
    case ReadBeyondEnd:
        return QStringLiteral("Read beyond end of file");
    case DiskFull:
        return QStringLiteral("Disk full");
    case InvalidNumericInput:
        return QStringLiteral("Invalid numeric input");
    default:
        return QStringLiteral("I/O error %1").arg(code);
    }
}

// Folds several errno values into one I/O code, so the original errno is lost except in the
// default case.
EInOutError EInOutError::fromErrno(int error, bool parentFolderMissing)
{
    switch (error) {
    case ENOENT:
        // The caller must find out about the folder, as ENOENT alone does not tell which part of
        // the path is missing.
        return EInOutError(parentFolderMissing ? InvalidFilename : FileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
        return EInOutError(InvalidFilename);
    case EMFILE:
    case ENFILE:
        return EInOutError(TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return EInOutError(AccessDenied);
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return EInOutError(DiskFull);
    // Here code() returns the errno value itself. On Linux EIO is 5, which textFor would call
    // "File access denied".
    default:
        // errno numbers overlap the I/O codes above, so the generic text is built here.
        return EInOutError(error, QStringLiteral("I/O error %1").arg(error));
    }
}

ERegistryException ERegistryException::invalidDataType(const QString& valueName)
{
    return ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(valueName));
}

} // namespace platform
