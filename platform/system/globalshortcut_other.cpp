#include "platform/system/globalshortcut.h"

namespace platform {

// No window system here lends a program keys pressed for other windows.
class GlobalShortcut::Backend {};

GlobalShortcut::GlobalShortcut(QKeyCombination, std::function<void()>) {}
GlobalShortcut::~GlobalShortcut() = default;
GlobalShortcut::State GlobalShortcut::state() const
{
    return State::Unavailable;
}

} // namespace platform
