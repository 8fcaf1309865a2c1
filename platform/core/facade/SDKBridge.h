#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Engine/Routine.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

// The static facade through which game code reaches the SDK without knowing its services.
// Before Initialize every operation does nothing, answers false, invokes OnFail, or
// returns offsets from the safe area alone. Main thread only.
class SDKBridge {
public:
    SDKBridge() = delete;

    // Caches the four services and five meta-component configurations; logs once when any is missing.
    static void Initialize();

    static bool IsFraudBlocked();
    // `callback` gets true when the player passed or no check was needed; never called without a check.
    static void CheckFraud(std::function<void(bool)> callback);

    static void LevelStarted(int levelIndex);
    static void LevelMoveMade(std::function<void()> OnContinue);
    static void LevelCompletedPopupShown(int levelIndex, int amount, int milestone);
    static void LevelCompletedPopupHidden(std::function<void()> OnContinue);
    static void LevelFailedPopupShown(int levelIndex);
    static void LevelFailedPopupHidden(std::function<void()> OnContinue);

    // An interstitial chance that the reward bonus may take instead: the standard one at a level's
    // end, the mid-game one after a move. True when the bonus took it: exactly one continuation
    // follows (a watched bonus counts as the interstitial; a refused one shows the interstitial
    // when it may still show). False when it did not: the chance was counted and the caller shows
    // its interstitial itself.
    static bool OfferEndGameBonus(std::function<void()> OnContinue);
    static bool OfferMidGameBonus(std::function<void()> OnContinue);
    // Level start, completion and failure: the bonus replaces its notifications while it holds an offer.
    static void RescheduleInactivityNotifications();

    static void RequestCustomInterstitial(const std::string& placementId) {}
    static void RequestEarlyInterstitial() {}
    static void RequestMidInterstitial() {}
    static void RequestStandardInterstitial() {}

    static bool IsRewardedVideoReady();
    // Exactly one of the two actions follows.
    static void RequestRewardedVideo(const std::string& placementId, std::function<void()> OnSuccess,
                                     std::function<void()> OnFail);

    // Screen pixels taken at the top (inset and top coin bar) and at the bottom (inset or banner).
    static std::pair<float, float> GetScreenHeightOffsets();

    static void RequestCustomAnalyticsEvent(const std::string& eventName,
                                            const std::map<std::string, std::string>& eventParameters) {}

    template <class T> static T GetRemoteVariable(const std::string& key, T defaultValue) {
        return TessorinMeta::GetRemoteValue<T>(key, defaultValue);
    }

private:
    static Engine::Routine DoEndGameRoutine(std::function<void()> OnContinue, bool canShowRateUs);
    static void OnMidBonusSuccess(std::function<void()> callback);
    static void OnMidBonusFailed(std::function<void()> callback);
    static void OnEndBonusSuccess(std::function<void()> callback);
    static void OnEndBonusFailed(std::function<void()> callback);
};

} // namespace TessorinSDK
