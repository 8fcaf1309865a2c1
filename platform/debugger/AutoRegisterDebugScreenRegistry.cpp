/*
 * Collects the screen classes from the table on the first request and returns its own list from
 * then on.
 */
#include "debugger/AutoRegisterDebugScreenRegistry.h"

#include <algorithm>

namespace TessorinSDK::Debugger {

void AutoRegisterDebugScreenRegistry::PerformAutoDiscovery() {
    if (_autoDiscoveryPerformed) return;
    _autoDiscoveryPerformed = true;
    for (const ScreenClass& candidate : DebugScreenTables::SelfRegisteringScreens()) {
        // Compared by type because a reset keeps the classes found so far; a second pass would
        // otherwise enter each one twice.
        const bool known = std::any_of(_registeredScreenTypes.begin(), _registeredScreenTypes.end(),
                                       [&](const ScreenClass& c) { return c.type == candidate.type; });
        if (!known && candidate.attach) _registeredScreenTypes.push_back(candidate);
    }
}

// After Clear alone the list stays empty, since the done flag is still set; ResetAutoDiscovery as
// well makes the next call fill it again.
const std::vector<ScreenClass>& AutoRegisterDebugScreenRegistry::GetRegisteredTypes() {
    PerformAutoDiscovery();
    return _registeredScreenTypes;
}

} // namespace TessorinSDK::Debugger
