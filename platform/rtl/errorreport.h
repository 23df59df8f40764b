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

} // namespace platform
