/*
 * Writes an error to stderr, then passes the same text to the installed sink or, with none set, to
 * a message box.
 */
#include "platform/errorreport.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace platform {

namespace {
ErrorSink& sink()
{
    static ErrorSink s;
    return s;
}
} // namespace

QString displayedMessage(const QString& message)
{
    // Compared by character code: a final letter, digit or '?' gains a full stop, '!' or ')' does
    // not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void reportError(const QString& message)
{
    const QString shown = displayedMessage(message);
    const QString title = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(shown));
    std::fflush(stderr);
    if (sink()) {
        sink()(shown);
        return;
    }
    // Without a QApplication no widget can be shown, so stderr has to do.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, title, shown);
}

// Returns the replaced sink so that the caller can restore it.
ErrorSink setErrorSink(ErrorSink s)
{
    return std::exchange(sink(), std::move(s));
}

} // namespace platform
