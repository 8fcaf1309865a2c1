#pragma once

#include <string>

#include "Engine/Routine.h"
#include "debugger/screens/AutoRegisterDebugScreen.h"

namespace TessorinSDK::Debugger {

// "Fraud Test": automation checks and forced interstitials, alone or overlapping. The routines
// belong to the screen, so hiding it or closing the panel ends them.
class DebugFlaudTestScreen : public AutoRegisterDebugScreen {
public:
    static constexpr float FraudTriggerDelaySeconds = 3.0f;
    static constexpr float InterstitialTriggerDelaySeconds = 5.0f;
    static constexpr float ReproDelayBetweenFraudAndInterstitial = 1.5f;
    static constexpr float ReproOverlapIntervalSeconds = 4.5f;

    int SortOrder() const override { return 3; }
    std::string DefaultScreenName() const override { return "Fraud Test"; }
    void DrawScreen() override;
    void OnScreenHide() override;

    Engine::Routine DelayedFraudTrigger();
    Engine::Routine DelayedInterstitialTrigger();
    Engine::Routine ReproInterstitialThenFraud();
    Engine::Routine ReproFraudThenInterstitial();
    Engine::Routine ReproFraudBackToBack();
};

} // namespace TessorinSDK::Debugger
