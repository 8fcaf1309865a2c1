#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Clock.h"
#include "Engine/Routine.h"
#include "Externals/AudioAdSdk.h"
#include "Externals/MediationSdk.h"
#include "ads/AdType.h"
#include "core/root/TNMetaComponent.h"

namespace Engine::UI {
class Canvas;
class RectTransform;
} // namespace Engine::UI

namespace TessorinSDK {

class AdNetworksManager;
class AdService;
class Analytics;
class APIService;
class AudioAdsHandler;
class UserService;

// Configuration and entry point of audio ads.
class AudioAds : public TNMetaComponentScriptableObject {
public:
    AudioAds() { componentName = "AudioAds"; }

    bool enabled = true;
    const std::string FIRST_SESSION_AUDIO_ADS_HANDLED_KEY = "FIRST_SESSION_AUDIO_ADS_HANDLED_KEY";
    // Switch of the audio-ad SDK's start.
    bool isFeatureEnabled = true;
    int sessionsToApplyAudioAds = 0;
    int interstitialToShowBetweenAds = 3;
    int interstitialToShowForFirstSession = 5;
    int interstitialDelay = 2;
    int levelCompletionDelay = 2;
    int levelCompletionToShowBetweenAds = 1;
    int minLevelToCompleteToShowAudioAds = 0;
    int minLevelToCompleteToShowAudioAdsForFirstSession = 5;
    // The audio-ad SDK's app key; blank: the SDK is not started.
    std::string apiKey = "00000000-0000-4000-8000-000000000000";
    std::string iconId = "100000001";
    std::string bannerId;
    std::string rewardedIconId;
    std::string rewardedBannerId;
    std::string iconPosition = "BottomCenter";
    int iconSize = 80;
    int iconOffsetX = 0;
    int iconOffsetY = 0;
    int earlyInterCount = 0;
    int midInterCount = 0;
    int standardInterCount = 0;
    int earlyInterDelay = 0;
    int midInterDelay = 0;
    int standardInterDelay = 0;
    bool isReScheduleToShorterDelay = false;
    bool isAutoShowAdsTimerEnabled = false;
    float autoShowAdsTimerInterval = 60.0f;
    float autoShowAdsTimerMinDelay = 30.0f;

    AudioAdsHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // A level was won; nothing without a handler.
    void OnLevelComplete(int levelIdx);
    // Suspends and resumes the playing audio ad; nothing without a handler.
    void PauseAudioAd();
    void ResumeAudioAd();
};

// Starts the audio-ad SDK from a given launch on, keeps the icon above the banner, plays the icon
// ad after interstitials, won levels and on a timer, and suspends it under full-screen ads.
class AudioAdsHandler : public TNMetaComponentT<AudioAds> {
public:
    using Position = Externals::AudioIconPosition;
    using AdInfo = Externals::MediationAdInfoPtr;

    static constexpr int MAX_RETRIES = 5;
    static constexpr float RETRY_DELAY = 5.0f;
    static constexpr const char* SESSION_COUNTER_KEY = "AudioAdsSessionCounter";
    static constexpr float FULLSCREEN_AD_WAIT_POLL_INTERVAL = 1.0f;
    static constexpr float FULLSCREEN_AD_WAIT_TIMEOUT = 30.0f;

    // Set in the handler's template.
    std::shared_ptr<UserService> _userService;
    std::shared_ptr<APIService> _apiService;
    std::shared_ptr<AdService> _adService;
    std::shared_ptr<Analytics> _analytics;

    float timerToAdPlay = 0.0f;

    ~AudioAdsHandler() override;

    bool IsPlaying() const;
    void PlayIconAd();
    void PlayRewardedIconAd();
    void PlayBannerAd();
    void PlayRewardedBannerAd();
    void RemoveIconAd();
    void RemoveRewardedIconAd();
    void RemoveBannerAd();
    void RemoveRewardedBannerAd();
    virtual void PauseAudioAd();
    virtual void ResumeAudioAd();
    virtual void OnLevelComplete(int levelIdx);

    void Initialize() override;
    void Cleanup() override { TNMetaComponentT::Cleanup(); }

    // Exact, case-sensitive member names or a member's decimal value; anything else: the default.
    static Position GetEnumValueOrDefault(const std::string& name, Position defaultValue);
    static std::string ConvertOddeoPlacementTypeToFirebaseAdFormat(Externals::AudioPlacementType type);

    // Read by tests and the tester screens.
    bool Initialized() const { return _initialized; }
    bool IsShowingScheduled() const { return _isShowingScheduled; }
    bool IsOtherAdPlaying() const { return _isOtherAdPlaying; }
    bool IsAudioAdPaused() const { return _isAudioAdPaused; }
    bool IsFirstSession() const { return _isFirstSession; }
    int InterstitialsLeft() const { return _interstitialsToShowLeftToActivate; }
    int LevelCompletionsLeft() const { return _levelCompleteToShowLeftToActivate; }
    const std::string& CurrentlyPlayingAdId() const { return _currentlyPlayingAdId; }

    // The work of the ad service's events, on the main thread.
    void OnFullScreenAdShow(AdType type, bool isShow);
    void OnFullScreenAdHidden(AdType type, const AdInfo& info);
    void OnBannerHeightChanged(float height);
    bool ShowAd(const std::string& adId);

protected:
    void OnInitializationSuccess() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Init();
    void CreateAdUnit(const std::string& placementId, Externals::AudioPlacementType type);
    void SubscribePlacement(const std::string& placementId);
    void UnsubscribePlacement(const std::string& placementId);
    void SetupIconView(const std::string& id, Position position, int offsetX, int offsetY, int size);
    void SubscribeToAdBannerHeightChangedEvents();
    bool TryShowAdNow(const std::string& adId);
    bool IsAnyFullScreenAdShowing() const;
    AdNetworksManager* Manager() const;
    void RemoveAd(const std::string& adId);
    void QueueFullScreenAdShow(AdType type, bool isShow);
    void QueueFullScreenAdHidden(AdType type, const AdInfo& info);
    void ProcessInterstitialHiddenForScheduling(const std::string& adUnitId, const AdInfo& info);
    void OnInterEarly();
    void OnInterMidgame();
    void OnInterStandard();
    void OnPlacementTrigger(int& counter, int count, int delay);
    void OnInterstitialCompletedForScheduling(const std::string& adUnitId);
    void ResetInterstitialsCounter();
    void ResetLevelCompletionCounter();
    void StartAutoShowTimer();
    void StopAutoShowTimer();
    void AdOnClose(Externals::AudioCloseReason reason);
    void AdOnAvailabilityChanged(bool available, const std::string& data);
    void AdOnImpression(const Externals::AudioImpressionData& data);
    void AdOnShowFailed(const std::string& placementId, Externals::AudioShowFailReason reason,
                        const std::string& description);
    void LogError(const std::string& message) const;
    void Log(const std::string& message) const;

    Engine::Routine WaitForFullScreenAd(std::string adId);
    Engine::Routine ScheduleAfterInterstitialAds();
    Engine::Routine ScheduleAfterLevelCompletionShowing();
    Engine::Routine ScheduleShowing(float waitSeconds);
    Engine::Routine AutoShowTimer();
    Engine::Routine AutoShowRetry();
    Engine::Routine PublisherUserIdRoutine();

    bool _initialized = false;
    bool _isShowingScheduled = false;
    int _interstitialsToShowLeftToActivate = 0;
    int _levelCompleteToShowLeftToActivate = 0;
    bool _isFirstSession = false;
    int _counterEarly = 0;
    int _counterMidgame = 0;
    int _counterStandard = 0;
    std::string _currentlyPlayingAdId;
    Engine::Clock::TimePoint _appLaunchTime;
    Engine::Coroutine _autoShowTimerRoutine;
    bool _isAudioAdPaused = false;
    std::string _pausedAdId;
    bool _isOtherAdPlaying = false;
    bool _isWaitingForFullScreenAd = false;
    bool _subscribedToAdService = false;
    bool _subscribedToInit = false;
    int _initSucceededToken = 0;
    int _initFailedToken = 0;
    // Per placement id: the tokens of its five callbacks.
    std::map<std::string, std::array<int, 5>> _placementTokens;
};

// Ties the icon ad to a rectangle of the game's UI once the audio-ad SDK has started.
class UpdateAudioAdPosition : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RectTransform> rect;
    Engine::Ref<Engine::UI::Canvas> canvas;

    // "TopLeft" 0 ... "BottomRight" 8, "CenterCenter" the centre; any other text TopLeft.
    static Externals::AudioIconPosition GetIconPosition(const std::string& name);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetupIcon();
    Engine::Routine SetupIconRoutine();

    AudioAds* _audioAds = nullptr;
    int _initToken = 0;
};

} // namespace TessorinSDK
