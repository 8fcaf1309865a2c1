#pragma once

#include <string>

#include "debugger/screens/AutoRegisterDebugScreen.h"

namespace TessorinSDK::Debugger {

// "Reward Bonus": the three kinds of reward-bonus offer and their interstitial counters.
class DebugRewardBonusScreen : public AutoRegisterDebugScreen {
public:
    int SortOrder() const override { return 4; }
    std::string DefaultScreenName() const override { return "Reward Bonus"; }
    void DrawScreen() override { DrawRewardBonus(); }

private:
    void DrawRewardBonus();
};

} // namespace TessorinSDK::Debugger
