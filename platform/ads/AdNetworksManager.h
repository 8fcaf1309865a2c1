#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Engine/Event.h"
#include "ads/AdType.h"
#include "ads/InterNames.h"

namespace TessorinSDK {

// Answers every ad question of the SDK and shows the ads. Until the ad networks are
// wired no ad is ever loaded: nothing may be shown, and a show request ends at once.
class AdNetworksManager {
public:
    virtual ~AdNetworksManager() = default;

    // Adds one to the placement's "show" counter.
    virtual void IncrementShowCounter(InterNames inter);
    int ShowCounter(InterNames inter) const;

    virtual bool IsCanShowInterstitial(InterNames inter);
    virtual bool IsCanShowRewarded();
    virtual bool RewardedVideoLoaded();

    // Each calls `callback` once the ad has finished or failed, or at once when none may be shown.
    virtual void ShowInterstitialEarly(std::function<void()> callback);
    virtual void ShowInterstitialMidgame(std::function<void()> callback);
    virtual void ShowInterstitialStandard(std::function<void()> callback);
    // `callback` gets true exactly when the video's response is a reward.
    virtual void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement,
                                   bool withAdbreakSpinner, bool isForceSpinner);

    // Vetoes of every ad type: an ad type is allowed only while each answers true. A checker is
    // removed by the same delegate (an object and its method compare equal).
    using AllowChecker = Engine::Delegate<bool()>;
    void AddAdsAllowChecker(AllowChecker checker);
    void RemoveAdsAllowChecker(const AllowChecker& checker);
    virtual bool IsAdsAllowed(AdType adType);

    // The ad networks are never started here.
    virtual bool IsInitialised() { return false; }
    virtual void ShowBanner(const std::string& placement) {}
    virtual void HideBanner() {}

private:
    std::map<InterNames, int> _showCounters;
    std::vector<AllowChecker> _isAdsAllowedGenericList;
};

} // namespace TessorinSDK
