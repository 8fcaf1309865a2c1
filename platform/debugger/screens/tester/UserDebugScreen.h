#pragma once

#include <string>

#include "debugger/screens/AutoRegisterDebugScreen.h"

namespace TessorinSDK::Debugger {

// "User Debugger": the tester's HT override, which only the System Info label reads.
class UserDebugScreen : public AutoRegisterDebugScreen {
public:
    int SortOrder() const override { return 3; }
    std::string DefaultScreenName() const override { return "User Debugger"; }
    void DrawScreen() override { DrawUserInfo(); }

private:
    void DrawUserInfo();
};

} // namespace TessorinSDK::Debugger
