#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// Every failure of a platform operation raises one of these. A handler that meets one ends
// there, keeping what it had done; the guard around the handler shows the message.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file could not be opened for reading: `Cannot open file "<path>". <reason>`.
class EFOpenError : public Exception {
public:
    EFOpenError(const QString& path, const QString& reason);
};

// A file could not be written: `Cannot create file "<path>". <reason>`.
class EFCreateError : public Exception {
public:
    EFCreateError(const QString& path, const QString& reason);
};

// A line was read past the end of a list: `List index out of bounds (<index>)`.
class EStringListError : public Exception {
public:
    explicit EStringListError(qsizetype index);
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError notInteger(const QString& text);
    static EConvertError notBoolean(const QString& text);
};

// Errors of the text-file operations, named by their I/O code.
class EInOutError : public Exception {
public:
    enum Code : int {
        FileNotFound = 2,
        InvalidFilename = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        ReadBeyondEnd = 100,
        DiskFull = 101,
        InvalidNumericInput = 106,
    };
    explicit EInOutError(int code);
    int code() const noexcept { return m_code; }
    static QString textFor(int code);
    // The error that a failed system call with this errno value reports. A missing file
    // whose folder is missing too is an invalid name, as on the platform the texts come from.
    static EInOutError fromErrno(int error, bool parentFolderMissing = false);

private:
    EInOutError(int code, const QString& text);
    int m_code;
};

class ERegistryException : public Exception {
public:
    static ERegistryException invalidDataType(const QString& valueName);

private:
    using Exception::Exception;
};

} // namespace platform
