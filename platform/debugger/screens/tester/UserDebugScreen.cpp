/*
 * Draws two switches that start from the stored HT override settings and write changes straight
 * back through DebuggerUtilities.
 */
#include "debugger/screens/tester/UserDebugScreen.h"

#include "debugger/DebuggerUtilities.h"
#include "debugger/screens/DebugScreenExtensions.h"

namespace TessorinSDK::Debugger {

void UserDebugScreen::DrawUserInfo() {
    DebugScreenExtensions::Toggle(this, "Enable HT Override", DebuggerUtilities::IsHTOverrideEnabled(),
                                  [](bool value) { DebuggerUtilities::EnableHTOverride(value); });
    // A separate setting from the switch above: the System Info label uses this value only while
    // the override is enabled.
    DebugScreenExtensions::Toggle(this, "Force HT User", DebuggerUtilities::GetHTOverrideValue(),
                                  [](bool value) { DebuggerUtilities::ForceHTUser(value); });
}

} // namespace TessorinSDK::Debugger
