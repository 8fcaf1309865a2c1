#pragma once

#include <string>

#include "debugger/screens/AutoRegisterDebugScreen.h"

namespace TessorinSDK::Debugger {

// "Core Messages": the VPN and invalid-account popups, as in live use (they quit the app).
class CoreServiceMessageDebugScreen : public AutoRegisterDebugScreen {
public:
    int SortOrder() const override { return 2; }
    std::string DefaultScreenName() const override { return "Core Messages"; }
    void DrawScreen() override;
};

} // namespace TessorinSDK::Debugger
