#pragma once

namespace TessorinSDK::Debugger {

// The platform debugger's switch. While it is off no debugger code runs: remote values
// ignore the local overrides. Every new Application starts with it off.
class DebuggerUtilities {
public:
    // The `debugger enabled` setting; off by default.
    static bool IsDebuggerEnabled();
    static void SetDebuggerEnabled(bool enabled);
};

} // namespace TessorinSDK::Debugger
