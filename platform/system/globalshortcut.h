#pragma once

#include <QKeyCombination>

#include <functional>
#include <memory>

namespace platform {

// A key combination that reaches this program wherever the keyboard's input goes. It waits in
// the event loop for the window system's word, so it costs nothing until it is pressed.
class GlobalShortcut {
public:
    GlobalShortcut(QKeyCombination keys, std::function<void()> onPressed);
    ~GlobalShortcut();
    GlobalShortcut(const GlobalShortcut&) = delete;
    GlobalShortcut& operator=(const GlobalShortcut&) = delete;

    enum class State {
        Active,
        Unavailable, // the window system offers no such thing
        Refused,     // the keyboard lacks a key of it, or another program holds it already
    };
    State state() const;

private:
    class Backend;
    std::unique_ptr<Backend> m_backend;
};

} // namespace platform
