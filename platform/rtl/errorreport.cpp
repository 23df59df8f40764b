#include "platform/rtl/errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QSet>

#include <cstdio>

namespace platform {

namespace {
ErrorSink& sink()
{
    static ErrorSink s;
    return s;
}

// A message quoting a line of a hand-edited file can be megabytes long, and the box would lay
// it out for many seconds; the box shows the beginning, standard error keeps all of it.
QString boxText(const QString& shown)
{
    constexpr qsizetype kMaxBoxLength = 2000;
    if (shown.size() <= kMaxBoxLength)
        return shown;
    qsizetype cut = kMaxBoxLength;
    if (shown.at(cut - 1).isHighSurrogate())
        --cut;
    return shown.left(cut) + QChar(0x2026);
}

// The sources whose box is open: the box waits in an event loop of its own, in which more
// errors may come.
QSet<QString>& sourcesShown()
{
    static QSet<QString> shown;
    return shown;
}

QString writeToStandardError(const QString& message)
{
    const QString shown = displayedMessage(message);
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                 qUtf8Printable(shown));
    std::fflush(stderr);
    return shown;
}

void showBox(const QString& shown)
{
    if (sink()) {
        sink()(shown);
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), boxText(shown));
}

} // namespace

QString displayedMessage(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void reportError(const QString& message)
{
    showBox(writeToStandardError(message));
}

void reportOnStandardError(const QString& message)
{
    writeToStandardError(message);
}

void reportError(const QString& message, const QString& source)
{
    const QString shown = writeToStandardError(message);
    if (sourcesShown().contains(source))
        return;
    sourcesShown().insert(source);
    showBox(shown);
    sourcesShown().remove(source);
}

ErrorSink setErrorSink(ErrorSink s)
{
    return std::exchange(sink(), std::move(s));
}

} // namespace platform
