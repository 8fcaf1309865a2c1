#include "debugger/DebuggerUtilities.h"

#include <atomic>

#include "Engine/Application.h"

namespace TessorinSDK::Debugger {

namespace {

// Read wherever remote values are read, so atomic.
std::atomic<bool>& Enabled() {
    static std::atomic<bool> enabled{false};
    static const bool registered = (Engine::RegisterStaticReset([] { enabled = false; }), true);
    (void)registered;
    return enabled;
}

} // namespace

bool DebuggerUtilities::IsDebuggerEnabled() {
    return Enabled().load();
}

void DebuggerUtilities::SetDebuggerEnabled(bool enabled) {
    Enabled().store(enabled);
}

} // namespace TessorinSDK::Debugger
