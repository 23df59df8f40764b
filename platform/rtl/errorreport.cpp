#include "platform/rtl/errorreport.h"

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

} // namespace

QString displayedMessage(const QString& message)
{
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
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, title, boxText(shown));
}

ErrorSink setErrorSink(ErrorSink s)
{
    return std::exchange(sink(), std::move(s));
}

} // namespace platform
