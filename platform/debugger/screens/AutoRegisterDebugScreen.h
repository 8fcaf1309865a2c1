#pragma once

#include <string>

#include "debugger/screens/DebugScreen.h"

namespace TessorinSDK::Debugger {

// Base of the screens the panel finds in its table and creates by itself, on an empty
// scrolling screen.
class AutoRegisterDebugScreen : public DebugScreen {
public:
    int SortOrder() const override { return 999; }
    // The simple class name unless a screen says otherwise.
    virtual std::string DefaultScreenName() const;
    // Name, and the first scroll view's content area (if any) as the widgets' parent.
    void SetupScreenInfo();
};

} // namespace TessorinSDK::Debugger
