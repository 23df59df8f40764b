#include "platform/system/launchfeedback.h"

namespace platform {

namespace {

// Where the program runs on no X server, launches are announced to no one.
class NoStartupNotifier final : public StartupNotifier {
public:
    QByteArray initiate(const LaunchDetails&) override { return {}; }
    void complete(const QByteArray&) override {}
};

} // namespace

std::unique_ptr<StartupNotifier> createStartupNotifier()
{
    return std::make_unique<NoStartupNotifier>();
}

} // namespace platform
