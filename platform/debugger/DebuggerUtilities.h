#pragma once

#include <string>

namespace TessorinSDK::Debugger {

// The platform debugger's switch, log, clipboard and tester flags. While the switch is off no
// debugger code runs: remote values ignore the local overrides, the panel and its access button
// remove themselves, and the HT override is never in force. Every new Application starts with
// everything off.
class DebuggerUtilities {
public:
    enum class LogType { Error = 0, Warning = 1, Info = 2 };

    // A settable flag that nothing reads.
    static bool IsForceRewardOffersEnabled;

    // The `debugger enabled` setting; off by default.
    static bool IsDebuggerEnabled();
    static void SetDebuggerEnabled(bool enabled);

    // Whether the tester's highly-trusted state override is in force: never while the switch is off.
    static bool IsHTOverrideEnabled();
    static void SetHTOverrideEnabled(bool enabled);
    static void SetHTOverrideValue(bool value);
    static bool GetHTOverrideValue();
    // The User Debugger's switches: turning the override off also drops the forced value.
    static void EnableHTOverride(bool value);
    static void ForceHTUser(bool value) { _isHTOverrideForced = value; }

    // "[DEBUGGER]: " + message on the engine's log, at the level of the type (Info for any other).
    static void Log(const std::string& message, LogType type = LogType::Info);
    static void CopyToClipboard(const std::string& text);

private:
    static bool _isHTOverrideEnabled;
    static bool _isHTOverrideForced;
};

} // namespace TessorinSDK::Debugger
