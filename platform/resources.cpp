#include "platform/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares its function where it is used, so it must be used outside any
// namespace.
static void initCompiledResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace platform {

void initResources()
{
    initCompiledResources();
}

} // namespace platform
