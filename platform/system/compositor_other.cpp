#include "platform/system/compositor.h"

namespace platform {

// Without X11 no compositing manager is known here: windows keep their colour key alone.
class CompositorWatch::LookOut {};

CompositorWatch::CompositorWatch() = default;

CompositorWatch::~CompositorWatch() = default;

bool CompositorWatch::running() const
{
    return false;
}

bool CompositorWatch::possible()
{
    return false;
}

bool hasAlphaChannel(const QWidget*)
{
    return false;
}

} // namespace platform
