#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/Clock.h"
#include "Externals/MediationSdk.h"
#include "ads/AdStatus.h"
#include "ads/RewardedVideoResponce.h"

namespace TessorinSDK {
class UIGameEvent;
}

namespace TessorinSDK::Ads {

// The rewarded unit of the mediation SDK: loads an ad and keeps one loaded, shows it directly or
// behind the pre-ad countdown panel, and answers the caller when the ad closes.
// A failed load is followed by a new one; after failures in a row that new load waits, 0.1 s
// after the first and twice as long after each further one, up to 30 s, and at once again after
// a load succeeds, so a network that never fills is not asked without pause.
class RewardedVideo {
public:
    using Callback = std::function<void(RewardedVideoResponce, const std::string&)>;
    using AdCallback = std::function<void(const std::string&, const Externals::MediationAdInfoPtr&)>;

    static constexpr float kFirstRetryDelay = 0.1f;
    static constexpr float kMaxRetryDelay = 30.0f;

    RewardedVideo(float adbreakTime, int adbreakCount, std::shared_ptr<UIGameEvent> uiEvent);
    ~RewardedVideo();
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    RewardedVideo& WithCustomLoader(std::function<void(const std::string&)> loader);
    RewardedVideo& WithCondition(std::function<bool()> condition);

    void Initialise(const std::string& identifier);
    void Load();
    void OnPause(bool isPause);
    bool IsLoaded();
    bool IsReadyToShow(bool isForced);
    void Show(Callback callback, const std::string& placement);
    void ShowWithSpinner(Callback callback, bool isForced, const std::string& placement);
    void SetStatusForCallback(RewardedVideoResponce response, const std::string& message);
    float SecondsSinceShowCall() const;
    bool IsThisAdUnit(const std::string& adUnitId) const;
    void Dispose();
    static void Log(const std::string& message);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Externals::MediationErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                          const Externals::MediationErrorInfo& error,
                                          const Externals::MediationAdInfoPtr& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                         const Externals::MediationReward& reward,
                                         const Externals::MediationAdInfoPtr& adInfo);

    // The wait before the load that follows the next failure.
    float NextRetryDelay() const;
    const std::string& Identifier() const { return identifier; }

    AdStatus Status = AdStatus::NOT_INITIALIZED;
    std::function<void(const std::string&)> actionLoadRewarded;
    std::function<bool()> IsAllowed = [] { return true; };
    float adbreakTime = 0.0f;
    int adbreakCount = 0;
    Engine::Clock::TimePoint lastShowCall;
    AdCallback OnAdClicked;
    AdCallback OnAdHidden;
    AdCallback OnAdDisplayed;
    std::function<void(bool)> OnAdShow;
    std::function<void()> OnAdLoadFailed;
    std::function<void()> OnAdDisplayFailed;
    std::function<void()> OnAdLoaded;
    bool isSubscribed = false;

private:
    void AddListeners();
    void RemoveListeners();
    void _LoadMax(const std::string& unit);
    void _ShowAds(Callback callback, const std::string& placement);
    void CallbackCall();
    void NotReady(const Callback& callback);
    void RetryLoad();

    std::shared_ptr<UIGameEvent> _uiEvent;
    std::string identifier;
    Callback _callback;
    RewardedVideoResponce _rewardCallbackStatus = RewardedVideoResponce::NO_REWARD;
    std::string _rewardCallbackMsg;
    int _tokens[7] = {};
    int _failuresInARow = 0;
    // Delayed work checks it: the unit may be gone by then.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace TessorinSDK::Ads
