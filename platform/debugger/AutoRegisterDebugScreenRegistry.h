#pragma once

#include <typeindex>
#include <vector>

#include "debugger/DebugScreenTables.h"

namespace TessorinSDK::Debugger {

// The self-registering screen classes, found once in the screen table: each class once, in
// the order of first entry.
class AutoRegisterDebugScreenRegistry {
public:
    // The class every registered screen derives from.
    static std::type_index BaseScreenType() { return typeid(AutoRegisterDebugScreen); }

    void PerformAutoDiscovery();
    const std::vector<ScreenClass>& GetRegisteredTypes();
    // Clears the done flag only; the classes stay.
    void ResetAutoDiscovery() { _autoDiscoveryPerformed = false; }
    // Empties the set only.
    void Clear() { _registeredScreenTypes.clear(); }

private:
    std::vector<ScreenClass> _registeredScreenTypes;
    bool _autoDiscoveryPerformed = false;
};

} // namespace TessorinSDK::Debugger
