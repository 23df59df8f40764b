#pragma once

#include "platform/rtl/errors.h"

#include <QString>

#include <functional>
#include <utility>

namespace platform {

// The message as the error box shows it: a full stop is added when the last character
// sorts after the full stop (a letter or a digit, not a closing bracket or a quote).
QString displayedMessage(const QString& message);

// Shows an error the way the program shows every error: a critical message box captioned
// with the application title, and the same line on standard error as "Trellane: <message>".
void reportError(const QString& message);

// A notice that asks nothing of the user: the standard-error line alone.
void reportOnStandardError(const QString& message);

// The same for an error of one source, such as a data file: while a box of that source is
// open, a further error of it goes to standard error only, so that a file broken again and
// again while its box stands does not pile up boxes.
void reportError(const QString& message, const QString& source);

// Tests replace the box (not the standard-error line) with a recorder; an empty function
// restores the box. Returns the previous sink.
using ErrorSink = std::function<void(const QString& displayed)>;
ErrorSink setErrorSink(ErrorSink sink);

// Runs one event handler. An exception that leaves it ends the handler and is reported;
// the program goes on. Every entry from the event loop into a handler goes through here.
template <typename F>
void guarded(F&& handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const Exception& e) {
        reportError(e.message());
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

// The same, its errors reported as errors of `source`.
template <typename F> void guarded(const QString& source, F&& handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const Exception& e) {
        reportError(e.message(), source);
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()), source);
    }
}

} // namespace platform
