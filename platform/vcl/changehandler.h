#pragma once

#include "platform/rtl/errorreport.h"

#include <QObject>

#include <functional>

namespace platform {

// A control's change handler, run the way the class library runs it: when the program sets a
// new value the handler runs at once inside that call, so an error it raises travels back to
// the code that set the value; when the user changes the value the handler is an event
// handler of its own and runs through the error guard. Setting the value a control already
// has runs nothing.
class ChangeHandler {
public:
    std::function<void(QObject* sender)> handler;

    explicit operator bool() const { return static_cast<bool>(handler); }
    void runFromCode(QObject* sender) const
    {
        if (handler)
            handler(sender);
    }
    void runFromUser(QObject* sender) const
    {
        if (handler)
            guarded([&] { handler(sender); });
    }
};

} // namespace platform
