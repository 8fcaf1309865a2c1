#include "debugger/DebuggerUtilities.h"

#include <atomic>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/Clipboard.h"

namespace TessorinSDK::Debugger {

bool DebuggerUtilities::IsForceRewardOffersEnabled = false;
bool DebuggerUtilities::_isHTOverrideEnabled = false;
bool DebuggerUtilities::_isHTOverrideForced = false;

namespace {

// Read wherever remote values are read, so atomic.
std::atomic<bool>& Enabled() {
    static std::atomic<bool> enabled{false};
    static const bool registered = (Engine::RegisterStaticReset([] { enabled = false; }), true);
    (void)registered;
    return enabled;
}

const bool kFlagsResetRegistered = (Engine::RegisterStaticReset([] {
                                        DebuggerUtilities::IsForceRewardOffersEnabled = false;
                                        DebuggerUtilities::SetHTOverrideEnabled(false);
                                        DebuggerUtilities::SetHTOverrideValue(false);
                                    }),
                                    true);

} // namespace

bool DebuggerUtilities::IsDebuggerEnabled() {
    (void)kFlagsResetRegistered;
    return Enabled().load();
}

void DebuggerUtilities::SetDebuggerEnabled(bool enabled) {
    Enabled().store(enabled);
}

bool DebuggerUtilities::IsHTOverrideEnabled() {
    return IsDebuggerEnabled() && _isHTOverrideEnabled;
}

void DebuggerUtilities::SetHTOverrideEnabled(bool enabled) {
    _isHTOverrideEnabled = enabled;
}

void DebuggerUtilities::SetHTOverrideValue(bool value) {
    _isHTOverrideForced = value;
}

void DebuggerUtilities::EnableHTOverride(bool value) {
    _isHTOverrideEnabled = value;
    if (!value) _isHTOverrideForced = false;
}

bool DebuggerUtilities::GetHTOverrideValue() {
    return _isHTOverrideForced;
}

void DebuggerUtilities::Log(const std::string& message, LogType type) {
    const std::string line = "[DEBUGGER]: " + message;
    switch (type) {
    case LogType::Warning:
        Engine::Debug::LogWarning(line);
        break;
    case LogType::Error:
        Engine::Debug::LogError(line);
        break;
    default:
        Engine::Debug::Log(line);
        break;
    }
}

void DebuggerUtilities::CopyToClipboard(const std::string& text) {
    Externals::Clipboard::SetText(text);
}

} // namespace TessorinSDK::Debugger
