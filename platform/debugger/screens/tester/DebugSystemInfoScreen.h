#pragma once

#include <string>
#include <vector>

#include "debugger/screens/AutoRegisterDebugScreen.h"

namespace TessorinSDK::Debugger {

class LabelWidget;

// "System Info": device, SDK and user state as at the first show; only "Is HT User" follows along.
class DebugSystemInfoScreen : public AutoRegisterDebugScreen {
public:
    static constexpr const char* kEngineVersion = "1.0.0";
    // What "Is HT User" shows while the tester's override is in force, before the forced value.
    static constexpr const char* kOverriddenMark = "[OVERRIDDEN] ";

    int SortOrder() const override { return -1; }
    std::string DefaultScreenName() const override { return "System Info"; }
    void DrawScreen() override;

    std::vector<Widget*> GetServicesVersions();
    std::vector<Widget*> GetComponentsVersions();
    static std::string GetIsHTValue();

private:
    void DrawSystemInfo();
    void DrawSDKVersions();
    void DrawUserInfo();
};

} // namespace TessorinSDK::Debugger
