/*
 * Decides when an audio ad may play around the game's full-screen ads and tells the audio SDK to
 * show, suspend or resume it. Hidden interstitials, completed levels and the auto-show timer lead
 * through coroutines to ShowAd, which waits out a full-screen ad before TryShowAdNow makes the
 * last checks. The handler holds one playing id and one paused id, and show and hide events from
 * the ad service move an ad between them. Initialize has to run first, because ShowAd refuses
 * until _initialized is set, and OnDestroy undoes the subscriptions. A separate component at the
 * end ties the ad icon to a rectangle of the UI.
 */
#include "ads/AudioAds.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "core/analytics/Analytics.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

constexpr const char* kTag = "[AudioAdsController][OdeeoSDK] ";
using Externals::AudioAdSdk;
using Externals::AudioPlacementType;

// The index is cast straight to Position, so the order of the names carries their meaning.
const char* const kPositionNames[] = {"TopLeft",     "TopCenter",  "TopRight",     "CenterLeft", "Centered",
                                      "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};

// Empty text counts as blank too, since all_of is true for an empty range.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Works byte by byte on its own copy. The cast to unsigned char matters because tolower is
// undefined for negative char values.
std::string Lower(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Null when there is no handler or it is of another type, so callers test the result.
AudioAdsHandler* AudioAds::GetHandler() const {
    return dynamic_cast<AudioAdsHandler*>(handler.Get());
}

// Names are paired with members by hand: a new setting needs its own entry here before the
// registry knows it.
void AudioAds::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("isFeatureEnabled", isFeatureEnabled)
        .Field("sessionsToApplyAudioAds", sessionsToApplyAudioAds)
        .Field("interstitialToShowBetweenAds", interstitialToShowBetweenAds)
        .Field("interstitialToShowForFirstSession", interstitialToShowForFirstSession)
        .Field("interstitialDelay", interstitialDelay)
        .Field("levelCompletionDelay", levelCompletionDelay)
        .Field("levelCompletionToShowBetweenAds", levelCompletionToShowBetweenAds)
        .Field("minLevelToCompleteToShowAudioAds", minLevelToCompleteToShowAudioAds)
        .Field("minLevelToCompleteToShowAudioAdsForFirstSession",
               minLevelToCompleteToShowAudioAdsForFirstSession)
        .Field("apiKey", apiKey)
        .Field("iconId", iconId)
        .Field("bannerId", bannerId)
        .Field("rewardedIconId", rewardedIconId)
        .Field("rewardedBannerId", rewardedBannerId)
        .Field("iconPosition", iconPosition)
        .Field("iconSize", iconSize)
        .Field("iconOffsetX", iconOffsetX)
        .Field("iconOffsetY", iconOffsetY)
        .Field("earlyInterCount", earlyInterCount)
        .Field("midInterCount", midInterCount)
        .Field("standardInterCount", standardInterCount)
        .Field("earlyInterDelay", earlyInterDelay)
        .Field("midInterDelay", midInterDelay)
        .Field("standardInterDelay", standardInterDelay)
        .Field("isReScheduleToShorterDelay", isReScheduleToShorterDelay)
        .Field("isAutoShowAdsTimerEnabled", isAutoShowAdsTimerEnabled)
        .Field("autoShowAdsTimerInterval", autoShowAdsTimerInterval)
        .Field("autoShowAdsTimerMinDelay", autoShowAdsTimerMinDelay);
}

// Without a live handler the call is dropped, and that level does not count towards the next ad.
void AudioAds::OnLevelComplete(int levelIdx) {
    if (AudioAdsHandler* live = GetHandler()) live->OnLevelComplete(levelIdx);
}

void AudioAds::PauseAudioAd() {
    if (AudioAdsHandler* live = GetHandler()) live->PauseAudioAd();
}

void AudioAds::ResumeAudioAd() {
    if (AudioAdsHandler* live = GetHandler()) live->ResumeAudioAd();
}

// ---- handler

AudioAdsHandler::~AudioAdsHandler() = default;

// Tries the exact, case-sensitive name first, then an index written in digits. "BottomCenter" and
// "7" both give the eighth entry; "9" and "bottomcenter" give the default.
AudioAdsHandler::Position AudioAdsHandler::GetEnumValueOrDefault(const std::string& name,
                                                                 Position defaultValue) {
    for (size_t i = 0; i < std::size(kPositionNames); ++i)
        if (name == kPositionNames[i]) return static_cast<Position>(i);
    // Digits alone, at most three of them, keep std::stoi from throwing on text or on a number too
    // large for int. A sign is not a digit, so "-1" ends at the default.
    if (!name.empty() &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }) &&
        name.size() < 4) {
        const int value = std::stoi(name);
        if (value >= 0 && value < static_cast<int>(std::size(kPositionNames)))
            return static_cast<Position>(value);
    }
    return defaultValue;
}

std::string AudioAdsHandler::ConvertOddeoPlacementTypeToFirebaseAdFormat(AudioPlacementType type) {
    switch (type) {
    case AudioPlacementType::AudioIconAd:
    case AudioPlacementType::AudioBannerAd:
        return "INTERSTITIAL";
    case AudioPlacementType::RewardedAudioIconAd:
    case AudioPlacementType::RewardedAudioBannerAd:
        return "REWARDED";
    case AudioPlacementType::Other:
        break;
    }
    return "UNKNOWN";
}

void AudioAdsHandler::LogError(const std::string& message) const {
    Engine::Debug::LogError(kTag + message);
}

void AudioAdsHandler::Log(const std::string& message) const {
    Engine::Debug::Log(kTag + message);
}

// Null without an ad service; callers must check before use.
AdNetworksManager* AudioAdsHandler::Manager() const {
    return _adService ? _adService->AdNetworksManager() : nullptr;
}

bool AudioAdsHandler::IsPlaying() const {
    return AudioAdSdk::IsAnyAdPlaying();
}

void AudioAdsHandler::Initialize() {
    TNMetaComponentT::Initialize();
    // AutoShowTimer measures its minimum delay from this moment.
    _appLaunchTime = Engine::Clock::Current().UtcNow();
    // Read before Init, which can reach ResetInterstitialsCounter and set the same key to 1. Read
    // afterwards, a first session would look like a later one.
    _isFirstSession =
        _config && Engine::PlayerPrefs::GetInt(_config->FIRST_SESSION_AUDIO_ADS_HANDLED_KEY, 0) == 0;
    // The flag keeps a second Initialize from adding the listeners twice, which would handle each
    // full-screen event twice.
    if (_adService && !_subscribedToAdService) {
        _adService->OnAdShow +=
            Engine::Event<AdType, bool>::Handler(this, &AudioAdsHandler::QueueFullScreenAdShow);
        _adService->OnAdHidden +=
            Engine::Event<AdType, const AdInfo&>::Handler(this, &AudioAdsHandler::QueueFullScreenAdHidden);
        _subscribedToAdService = true;
    }
    Init();
    OnInitializationSuccess();
}

void AudioAdsHandler::Init() {
    if (!_config) return;
    // Counted and saved ahead of the checks, so sessions with the feature off count as well. With
    // sessionsToApplyAudioAds at 2, sessions 1 and 2 stop here and the third goes on.
    const int sessions = Engine::PlayerPrefs::GetInt(SESSION_COUNTER_KEY, 0) + 1;
    Engine::PlayerPrefs::SetInt(SESSION_COUNTER_KEY, sessions);
    Engine::PlayerPrefs::Save();
    if (!_config->isFeatureEnabled || sessions <= _config->sessionsToApplyAudioAds) return;
    if (IsBlank(_config->apiKey)) {
        LogError("[Init] Api key is not specified");
        return;
    }
    // The callbacks look the handler up through this Ref when they run and do nothing if it gives
    // null, so a late SDK event does not touch a destroyed handler.
    Engine::Ref<AudioAdsHandler> self(this);
    _initSucceededToken = AudioAdSdk::OnInitializationSucceeded().Add([self] {
        if (auto* live = self.Get()) live->OnInitializationSuccess();
    });
    _initFailedToken = AudioAdSdk::OnInitializationFailed().Add([self](int code, const std::string& error) {
        if (auto* live = self.Get())
            live->LogError("[OnInitializationFailed] OdeeoSdk initialization Failed with param: " +
                           std::to_string(code) + " and error: " + error);
    });
    _subscribedToInit = true;
    // Passed before the SDK's Initialize so that the player's opt-out is already in place when the
    // SDK starts.
    AudioAdSdk::SetDoNotSell(_userService && _userService->IsCPPAOptedOut());
    AudioAdSdk::SetLogLevel(Externals::AudioLogLevel::None);
    AudioAdSdk::Initialize(_config->apiKey);
    StartCoroutine(PublisherUserIdRoutine());
    ResetInterstitialsCounter();
    _levelCompleteToShowLeftToActivate = _config->levelCompletionToShowBetweenAds;
}

// Called by Initialize and by the SDK's success event, so it can run twice. The flag guards the
// removal of the listeners, and SubscribePlacement skips ids it already knows.
void AudioAdsHandler::OnInitializationSuccess() {
    _initialized = true;
    if (_subscribedToInit) {
        AudioAdSdk::OnInitializationSucceeded().Remove(_initSucceededToken);
        AudioAdSdk::OnInitializationFailed().Remove(_initFailedToken);
        _subscribedToInit = false;
    }
    if (_config) {
        const Position position = GetEnumValueOrDefault(_config->iconPosition, Position::BottomCenter);
        const std::pair<const std::string*, AudioPlacementType> units[] = {
            {&_config->iconId, AudioPlacementType::AudioIconAd},
            {&_config->rewardedIconId, AudioPlacementType::RewardedAudioIconAd},
            {&_config->bannerId, AudioPlacementType::AudioBannerAd},
            {&_config->rewardedBannerId, AudioPlacementType::RewardedAudioBannerAd},
        };
        for (const auto& [id, type] : units) {
            // An empty id switches that placement off.
            if (id->empty()) continue;
            CreateAdUnit(*id, type);
            // Position and size apply to the two icon kinds; banners get neither.
            if (type == AudioPlacementType::AudioIconAd || type == AudioPlacementType::RewardedAudioIconAd)
                SetupIconView(*id, position, _config->iconOffsetX, _config->iconOffsetY, _config->iconSize);
        }
    }
    SubscribeToAdBannerHeightChangedEvents();
    TNMetaComponentT::OnInitializationSuccess();
}

// An exception from the SDK is logged and ends this unit alone, so the caller's loop still creates
// the remaining ones. Callbacks are attached once the SDK confirms that the placement exists.
void AudioAdsHandler::CreateAdUnit(const std::string& placementId, AudioPlacementType type) {
    try {
        AudioAdSdk::CreatePlacement(type, placementId);
    } catch (const std::exception& error) {
        LogError(std::string("CreateAdUnit failed: ") + error.what());
        return;
    }
    if (AudioAdSdk::PlacementExists(placementId)) SubscribePlacement(placementId);
}

void AudioAdsHandler::SubscribePlacement(const std::string& placementId) {
    // An id with stored tokens is already subscribed; adding again would double each callback and
    // lose the first tokens.
    if (_placementTokens.count(placementId)) return;
    Engine::Ref<AudioAdsHandler> self(this);
    auto& callbacks = AudioAdSdk::Callbacks(placementId);
    // The order of the tokens is fixed: availability, show, close, impression, show failed.
    // UnsubscribePlacement removes them by index, so both places must change together. The empty
    // show callback fills index 1.
    _placementTokens[placementId] = {
        callbacks.OnAvailabilityChanged.Add([self](bool available, const std::string& data) {
            if (auto* live = self.Get()) live->AdOnAvailabilityChanged(available, data);
        }),
        callbacks.OnShow.Add([] {}),
        callbacks.OnClose.Add([self](Externals::AudioCloseReason reason) {
            if (auto* live = self.Get()) live->AdOnClose(reason);
        }),
        callbacks.OnImpression.Add([self](const Externals::AudioImpressionData& data) {
            if (auto* live = self.Get()) live->AdOnImpression(data);
        }),
        callbacks.OnShowFailed.Add([self](const std::string& id, Externals::AudioShowFailReason reason,
                                          const std::string& description) {
            if (auto* live = self.Get()) live->AdOnShowFailed(id, reason, description);
        }),
    };
}

void AudioAdsHandler::UnsubscribePlacement(const std::string& placementId) {
    auto found = _placementTokens.find(placementId);
    // Nothing was subscribed for this id, so a repeated call is harmless.
    if (found == _placementTokens.end()) return;
    auto& callbacks = AudioAdSdk::Callbacks(placementId);
    callbacks.OnAvailabilityChanged.Remove(found->second[0]);
    callbacks.OnShow.Remove(found->second[1]);
    callbacks.OnClose.Remove(found->second[2]);
    callbacks.OnImpression.Remove(found->second[3]);
    callbacks.OnShowFailed.Remove(found->second[4]);
    _placementTokens.erase(found);
}

void AudioAdsHandler::SetupIconView(const std::string& id, Position position, int offsetX, int offsetY,
                                    int size) {
    AudioAdSdk::SetIconPosition(id, position, offsetX, offsetY);
    AudioAdSdk::SetIconSize(id, size);
}

void AudioAdsHandler::SubscribeToAdBannerHeightChangedEvents() {
    if (!_adService || !_adService->Settings()->enabled) return;
    // A banner may already be up before the listener is added, so its current height is applied at
    // once.
    if (_adService->IsInitialized) OnBannerHeightChanged(_adService->GetBannerHeight());
    // Added once: a second success step must not double the listener.
    Engine::Event<float>::Handler listener(this, &AudioAdsHandler::OnBannerHeightChanged);
    _adService->OnBannerHeightChanged -= listener;
    _adService->OnBannerHeightChanged += listener;
}

// Lifts both icons by the banner's height so that they keep their configured distance from it.
void AudioAdsHandler::OnBannerHeightChanged(float height) {
    if (!_config) return;
    const float dpi = Engine::Screen::Dpi();
    // Converts pixels to density-independent units, where 160 dpi is a scale of 1. A banner of 150
    // pixels at 480 dpi gives scale 3 and height 50; with iconOffsetY 10 the icon sits at 60. An
    // unknown dpi of 0 leaves the height unscaled instead of dividing by zero.
    const float scale = dpi > 0.0f ? dpi / 160.0f : 1.0f;
    const Position position = GetEnumValueOrDefault(_config->iconPosition, Position::BottomCenter);
    const int y = static_cast<int>(std::trunc(height / scale + static_cast<float>(_config->iconOffsetY)));
    for (const std::string* id : {&_config->iconId, &_config->rewardedIconId})
        if (!id->empty()) SetupIconView(*id, position, _config->iconOffsetX, y, _config->iconSize);
}

// ---- showing

bool AudioAdsHandler::IsAnyFullScreenAdShowing() const {
    // Without a manager the answer is false, and ShowAd goes straight to TryShowAdNow.
    auto* manager = Manager();
    return manager && (manager->IsShowingInterstitial() || manager->IsShowingRewarded());
}

// True means that the SDK was asked to show the ad during this call. False covers a refusal as
// well as a request still waiting for a full-screen ad to end, so AutoShowRetry counts such a wait
// as a failed attempt.
bool AudioAdsHandler::ShowAd(const std::string& adId) {
    if (!_initialized || adId.empty()) return false;
    if (!IsAnyFullScreenAdShowing()) return TryShowAdNow(adId);
    // One request waits at a time; others arriving meanwhile are dropped, even for a different id.
    if (!_isWaitingForFullScreenAd) StartCoroutine(WaitForFullScreenAd(adId));
    return false;
}

// The last gate before the SDK: the ad must be available, no audio ad may be playing, the ad
// service must allow audio, and no full-screen ad may be marked as running.
bool AudioAdsHandler::TryShowAdNow(const std::string& adId) {
    if (!AudioAdSdk::IsAdAvailable(adId) || AudioAdSdk::IsAnyAdPlaying()) return false;
    if (!_adService || !_adService->IsAdsAllowed(AdType::Audio) || _isOtherAdPlaying) return false;
    // Stored before the SDK call, so a close raised during that call clears it rather than being
    // overwritten afterwards.
    _currentlyPlayingAdId = adId;
    AudioAdSdk::ShowAd(adId);
    return true;
}

// Takes the id by value, because the coroutine lives on after the caller's string may be gone.
Engine::Routine AudioAdsHandler::WaitForFullScreenAd(std::string adId) {
    _isWaitingForFullScreenAd = true;
    auto poll = std::make_shared<const Engine::WaitForSeconds>(FULLSCREEN_AD_WAIT_POLL_INTERVAL);
    int polls = 0;
    while (IsAnyFullScreenAdShowing()) {
        // The limit counts polls, so the time waited is this number times the poll interval.
        // Giving up drops the request and frees the flag for the next one.
        if (polls >= static_cast<int>(FULLSCREEN_AD_WAIT_TIMEOUT)) {
            _isWaitingForFullScreenAd = false;
            co_return;
        }
        co_yield poll;
        ++polls;
    }
    _isWaitingForFullScreenAd = false;
    // Runs all the checks again, since availability or permission may have changed during the
    // wait.
    TryShowAdNow(adId);
}

// The Play methods ignore ShowAd's result; an empty id is turned down there.
void AudioAdsHandler::PlayIconAd() {
    if (_config) ShowAd(_config->iconId);
}
void AudioAdsHandler::PlayRewardedIconAd() {
    if (_config) ShowAd(_config->rewardedIconId);
}
void AudioAdsHandler::PlayBannerAd() {
    if (_config) ShowAd(_config->bannerId);
}
void AudioAdsHandler::PlayRewardedBannerAd() {
    if (_config) ShowAd(_config->rewardedBannerId);
}
void AudioAdsHandler::RemoveIconAd() {
    if (_config) RemoveAd(_config->iconId);
}
void AudioAdsHandler::RemoveRewardedIconAd() {
    if (_config) RemoveAd(_config->rewardedIconId);
}
void AudioAdsHandler::RemoveBannerAd() {
    if (_config) RemoveAd(_config->bannerId);
}
void AudioAdsHandler::RemoveRewardedBannerAd() {
    if (_config) RemoveAd(_config->rewardedBannerId);
}

void AudioAdsHandler::RemoveAd(const std::string& adId) {
    // Removing a different ad must not lose track of the one that is playing.
    if (_currentlyPlayingAdId == adId) _currentlyPlayingAdId.clear();
    AudioAdSdk::RemoveAd(adId);
}

// Moves the playing ad's id to the paused slot. A second call does nothing, so several full-screen
// events in a row cannot overwrite the id to resume.
void AudioAdsHandler::PauseAudioAd() {
    if (!_initialized || !AudioAdSdk::IsAnyAdPlaying() || _isAudioAdPaused || _currentlyPlayingAdId.empty())
        return;
    _pausedAdId = _currentlyPlayingAdId;
    _isAudioAdPaused = true;
    AudioAdSdk::SuspendAd(_pausedAdId);
    _currentlyPlayingAdId.clear();
}

// Refuses while a full-screen ad is marked as running, so a resume asked for by the game cannot
// start sound beneath it. The ad stays paused, and the hidden event resumes it later.
void AudioAdsHandler::ResumeAudioAd() {
    if (!_initialized || !_isAudioAdPaused || _pausedAdId.empty() || _isOtherAdPlaying) return;
    _currentlyPlayingAdId = _pausedAdId;
    AudioAdSdk::ResumeAd(_pausedAdId);
    _isAudioAdPaused = false;
    _pausedAdId.clear();
}

// The ad service may raise from the SDK's thread: nothing is touched before the main thread.
void AudioAdsHandler::QueueFullScreenAdShow(AdType type, bool isShow) {
    // Other ad types do not interrupt audio and are dropped before anything is queued.
    if (type != AdType::Interstitial && type != AdType::Rewarded) return;
    Engine::Ref<AudioAdsHandler> self(this);
    EngineMainThreadDispatcher::EnqueueStatic([self, type, isShow] {
        if (auto* live = self.Get()) live->OnFullScreenAdShow(type, isShow);
    });
}

void AudioAdsHandler::QueueFullScreenAdHidden(AdType type, const AdInfo& info) {
    if (type != AdType::Interstitial && type != AdType::Rewarded) return;
    Engine::Ref<AudioAdsHandler> self(this);
    // The info is captured by copy, because the reference need not outlive the event that raised
    // it.
    EngineMainThreadDispatcher::EnqueueStatic([self, type, info] {
        if (auto* live = self.Get()) live->OnFullScreenAdHidden(type, info);
    });
}

void AudioAdsHandler::OnFullScreenAdShow(AdType type, bool isShow) {
    if (type != AdType::Interstitial && type != AdType::Rewarded) return;
    if (isShow) {
        // Set before pausing, and it also blocks TryShowAdNow, so no new audio ad starts while the
        // full-screen ad is up.
        _isOtherAdPlaying = true;
        PauseAudioAd();
        return;
    }
    // A report with isShow false lifts the block when one was set and no interstitial or rewarded
    // ad is on screen.
    if (_isOtherAdPlaying && !IsAnyFullScreenAdShowing()) {
        _isOtherAdPlaying = false;
        ResumeAudioAd();
    }
}

void AudioAdsHandler::OnFullScreenAdHidden(AdType type, const AdInfo& info) {
    if (type != AdType::Interstitial && type != AdType::Rewarded) return;
    if (!IsAnyFullScreenAdShowing()) {
        // Has to be cleared first, because ResumeAudioAd returns early while it is set.
        _isOtherAdPlaying = false;
        ResumeAudioAd();
    }
    // A hidden interstitial also counts towards the next audio ad; without info its placement is
    // unknown and it is not counted.
    if (type == AdType::Interstitial && info)
        ProcessInterstitialHiddenForScheduling(info->AdUnitIdentifier, info);
}

// ---- triggers

void AudioAdsHandler::ProcessInterstitialHiddenForScheduling(const std::string& adUnitId,
                                                             const AdInfo& info) {
    // Matched without regard to case, so "MidInter" works as "midinter". The three known
    // placements keep their own counters, and other names or a missing one go to the general
    // countdown.
    const std::string placement = Lower(info ? info->Placement : "");
    if (placement == "midinter")
        OnInterMidgame();
    else if (placement == "standardinter")
        OnInterStandard();
    else if (placement == "earlyinter")
        OnInterEarly();
    else
        OnInterstitialCompletedForScheduling(adUnitId);
}

// Counts one placement's interstitials through the caller's counter; a count of 0 turns it off.
// With count 3, the first two calls raise the counter to 1 and 2, and the third resets it to 0 and
// starts the delay. The reset stands even if ScheduleShowing finds another showing pending.
void AudioAdsHandler::OnPlacementTrigger(int& counter, int count, int delay) {
    if (count == 0) return;
    if (++counter < count) return;
    counter = 0;
    StartCoroutine(ScheduleShowing(static_cast<float>(delay)));
}

void AudioAdsHandler::OnInterEarly() {
    if (_config) OnPlacementTrigger(_counterEarly, _config->earlyInterCount, _config->earlyInterDelay);
}
void AudioAdsHandler::OnInterMidgame() {
    if (_config) OnPlacementTrigger(_counterMidgame, _config->midInterCount, _config->midInterDelay);
}
void AudioAdsHandler::OnInterStandard() {
    if (_config)
        OnPlacementTrigger(_counterStandard, _config->standardInterCount, _config->standardInterDelay);
}

void AudioAdsHandler::OnInterstitialCompletedForScheduling(const std::string&) {
    if (!_config || _config->interstitialToShowBetweenAds == 0) return;
    // Counts down and then stays at 0 until ResetInterstitialsCounter refills it: 2 becomes 1,
    // then 0 and a schedule. If another showing is pending at that moment, the next interstitial
    // tries again.
    if (_interstitialsToShowLeftToActivate >= 1) --_interstitialsToShowLeftToActivate;
    if (_interstitialsToShowLeftToActivate == 0) StartCoroutine(ScheduleAfterInterstitialAds());
}

void AudioAdsHandler::OnLevelComplete(int levelIdx) {
    if (!_config) return;
    // In the first session both minimum levels apply; levels below either one are not counted.
    if (_isFirstSession && levelIdx < _config->minLevelToCompleteToShowAudioAdsForFirstSession) return;
    if (levelIdx < _config->minLevelToCompleteToShowAudioAds || _config->levelCompletionToShowBetweenAds == 0)
        return;
    // With levelCompletionToShowBetweenAds at 2, the first counted level leaves 1 and the second
    // reaches 0, refills the counter and starts the schedule. Refilling here keeps the rhythm even
    // when the schedule is refused because one is pending.
    if (--_levelCompleteToShowLeftToActivate <= 0) {
        _levelCompleteToShowLeftToActivate = _config->levelCompletionToShowBetweenAds;
        StartCoroutine(ScheduleAfterLevelCompletionShowing());
    }
}

// Refills the interstitial countdown, with a separate amount for the first session.
void AudioAdsHandler::ResetInterstitialsCounter() {
    if (!_config) return;
    if (Engine::PlayerPrefs::GetInt(_config->FIRST_SESSION_AUDIO_ADS_HANDLED_KEY, 0) != 0) {
        _interstitialsToShowLeftToActivate = _config->interstitialToShowBetweenAds;
        return;
    }
    // Init gets this far after its session and key checks, so the first session means the first
    // one in which audio ads start, not the first launch. From the next refill on, the regular
    // amount is used.
    Engine::PlayerPrefs::SetInt(_config->FIRST_SESSION_AUDIO_ADS_HANDLED_KEY, 1);
    Engine::PlayerPrefs::Save();
    _interstitialsToShowLeftToActivate = _config->interstitialToShowForFirstSession;
}

void AudioAdsHandler::ResetLevelCompletionCounter() {
    if (_config) _levelCompleteToShowLeftToActivate = _config->levelCompletionToShowBetweenAds;
}

// All three schedule routines share _isShowingScheduled, so at most one delayed showing is pending
// and later ones end at once.
Engine::Routine AudioAdsHandler::ScheduleAfterInterstitialAds() {
    if (_isShowingScheduled || !_config) co_return;
    _isShowingScheduled = true;
    auto wait =
        std::make_shared<const Engine::WaitForSeconds>(static_cast<float>(_config->interstitialDelay));
    co_yield wait;
    _isShowingScheduled = false;
    ShowAd(_config->iconId);
    // The countdown restarts whether or not the ad was shown, so a refused ad costs a full round
    // of interstitials.
    ResetInterstitialsCounter();
}

Engine::Routine AudioAdsHandler::ScheduleAfterLevelCompletionShowing() {
    if (_isShowingScheduled || !_config) co_return;
    _isShowingScheduled = true;
    auto wait =
        std::make_shared<const Engine::WaitForSeconds>(static_cast<float>(_config->levelCompletionDelay));
    co_yield wait;
    _isShowingScheduled = false;
    ShowAd(_config->iconId);
    // Refills a second time, so levels completed during the delay do not count towards the next
    // ad.
    ResetLevelCompletionCounter();
}

// Counts the delay down frame by frame instead of in one wait, so that a later trigger can shorten
// it while it runs.
Engine::Routine AudioAdsHandler::ScheduleShowing(float waitSeconds) {
    if (!_config) co_return;
    if (_isShowingScheduled) {
        // With 20 seconds left, a new delay of 5 brings the showing forward to 5, while one of 30
        // changes nothing.
        if (_config->isReScheduleToShorterDelay && timerToAdPlay > waitSeconds) timerToAdPlay = waitSeconds;
        co_return;
    }
    _isShowingScheduled = true;
    timerToAdPlay = waitSeconds;
    auto frame = std::make_shared<const Engine::WaitForFrames>(1);
    // Unscaled time keeps the countdown running while the game's time is slowed or stopped. A
    // delay of 0 skips the loop and shows the ad at once.
    while (timerToAdPlay > 0.0f) {
        co_yield frame;
        timerToAdPlay -= Engine::Time::UnscaledDeltaTime();
    }
    _isShowingScheduled = false;
    ShowAd(_config->iconId);
}

// ---- auto-show timer

void AudioAdsHandler::StartAutoShowTimer() {
    // Stopping first leaves at most one timer waiting, and each start begins the wait anew.
    StopAutoShowTimer();
    _autoShowTimerRoutine = StartCoroutine(AutoShowTimer());
}

void AudioAdsHandler::StopAutoShowTimer() {
    if (_autoShowTimerRoutine) StopCoroutine(_autoShowTimerRoutine);
    _autoShowTimerRoutine = Engine::Coroutine();
}

// The first wait runs up to the minimum delay after launch, later ones last the interval. With a
// minimum of 60 and an interval of 120, a start 20 seconds after launch waits 40, and one at 90
// seconds waits 120.
Engine::Routine AudioAdsHandler::AutoShowTimer() {
    if (!_config) co_return;
    const float since =
        std::chrono::duration<float>(Engine::Clock::Current().UtcNow() - _appLaunchTime).count();
    const float early = _config->autoShowAdsTimerMinDelay - since;
    auto wait = std::make_shared<const Engine::WaitForSeconds>(
        early > 0.0f ? early : _config->autoShowAdsTimerInterval);
    co_yield wait;
    // Cleared before the retries begin, so that a later StopAutoShowTimer does not act on this
    // finished routine.
    _autoShowTimerRoutine = Engine::Coroutine();
    // A stop from now on leaves the retries running.
    StartCoroutine(AutoShowRetry());
}

Engine::Routine AudioAdsHandler::AutoShowRetry() {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(RETRY_DELAY);
    for (int attempt = 0; attempt < MAX_RETRIES; ++attempt) {
        if (_config && ShowAd(_config->iconId)) co_return;
        // No wait follows the last attempt.
        if (attempt + 1 < MAX_RETRIES) co_yield wait;
    }
    // With an ad still available, a full timer round follows. Otherwise it ends here, and the next
    // availability callback starts the timer again if the setting is on.
    if (_config && AudioAdSdk::IsAdAvailable(_config->iconId)) StartAutoShowTimer();
}

Engine::Routine AudioAdsHandler::PublisherUserIdRoutine() {
    auto status = std::make_shared<const Engine::WaitUntil>(
        [this] { return _apiService && _apiService->IsStatusComplete(); });
    // The user id is read after the status is complete, and a blank one is not passed on.
    co_yield status;
    auto* client = _apiService ? _apiService->TessorinApi() : nullptr;
    if (client && !IsBlank(client->UserId())) AudioAdSdk::SetPublisherUserId(client->UserId());
}

// ---- SDK callbacks

void AudioAdsHandler::AdOnClose(Externals::AudioCloseReason) {
    // Cleared so that a later full-screen ad does not try to suspend an ad that has ended.
    _currentlyPlayingAdId.clear();
    if (_config && _config->isAutoShowAdsTimerEnabled) StartAutoShowTimer();
}

void AudioAdsHandler::AdOnAvailabilityChanged(bool available, const std::string&) {
    // Each report of an available ad restarts a timer that is already waiting.
    if (available && _config && _config->isAutoShowAdsTimerEnabled) StartAutoShowTimer();
}

// Reports the ad's revenue through the handler's own analytics, or the SDK root's if it has none;
// without either the impression goes unreported.
void AudioAdsHandler::AdOnImpression(const Externals::AudioImpressionData& data) {
    Analytics* analytics = _analytics.get();
    if (!analytics) {
        auto* root = TessorinMeta::Instance();
        analytics = root ? root->analytics() : nullptr;
    }
    if (!analytics) return;
    analytics->LogAdImpression("ad_impression", "Odeeo", "Odeeo", data.placementId,
                               ConvertOddeoPlacementTypeToFirebaseAdFormat(data.placementType),
                               data.payableAmount, "USD", "", "", "", "", "", "", "", "", "", 0);
}

void AudioAdsHandler::AdOnShowFailed(const std::string&, Externals::AudioShowFailReason reason,
                                     const std::string& description) {
    LogError("AdOnShowFailed with reason: " + Externals::ReasonName(reason) +
             ", and description: " + description);
}

void AudioAdsHandler::OnApplicationPause(bool paused) {
    if (_initialized) AudioAdSdk::OnApplicationPause(paused);
}

void AudioAdsHandler::OnDestroy() {
    // Stopped before the rest is taken down, so the timer cannot start another showing.
    StopAutoShowTimer();
    if (_adService) {
        // A freshly built handler matches the one added in Initialize because it names the same
        // object and method.
        _adService->OnAdShow -=
            Engine::Event<AdType, bool>::Handler(this, &AudioAdsHandler::QueueFullScreenAdShow);
        _adService->OnAdHidden -=
            Engine::Event<AdType, const AdInfo&>::Handler(this, &AudioAdsHandler::QueueFullScreenAdHidden);
        _adService->OnBannerHeightChanged -=
            Engine::Event<float>::Handler(this, &AudioAdsHandler::OnBannerHeightChanged);
    }
    if (_subscribedToInit) {
        AudioAdSdk::OnInitializationSucceeded().Remove(_initSucceededToken);
        AudioAdSdk::OnInitializationFailed().Remove(_initFailedToken);
        _subscribedToInit = false;
    }
    if (_config) {
        // Uses the same four ids as the creation step; empty ones were not created and are
        // skipped.
        for (const std::string* id :
             {&_config->iconId, &_config->rewardedIconId, &_config->bannerId, &_config->rewardedBannerId})
            if (!id->empty() && AudioAdSdk::PlacementExists(*id)) UnsubscribePlacement(*id);
    }
    // The base goes last, since the steps above still need the config and the ad service.
    TNMetaComponentT::OnDestroy();
}

// ---- the icon tied to the UI

Externals::AudioIconPosition UpdateAudioAdPosition::GetIconPosition(const std::string& name) {
    static const char* const kNames[] = {"TopLeft",    "TopCenter",    "TopRight",
                                         "CenterLeft", "CenterCenter", "CenterRight",
                                         "BottomLeft", "BottomCenter", "BottomRight"};
    // Like the handler's lookup, the index becomes the enum value, but digits are not accepted and
    // an unknown name gives TopLeft.
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<Externals::AudioIconPosition>(i);
    return Externals::AudioIconPosition::TopLeft;
}

void UpdateAudioAdPosition::Start() {
    auto* root = TessorinMeta::Instance();
    _audioAds = root ? root->GetMetaComponent<AudioAds>() : nullptr;
    if (!_audioAds || !_audioAds->enabled || !_audioAds->isFeatureEnabled) return;
    // The success event may already have passed, so a running SDK is handled directly instead of
    // waiting for an event that might not come again.
    if (AudioAdSdk::IsInitialized()) {
        SetupIcon();
        return;
    }
    Engine::Ref<UpdateAudioAdPosition> self(this);
    _initToken = AudioAdSdk::OnInitializationSucceeded().Add([self] {
        if (auto* live = self.Get()) live->SetupIcon();
    });
}

void UpdateAudioAdPosition::SetupIcon() {
    StartCoroutine(SetupIconRoutine());
}

// The short realtime wait gives the handler, which creates placements on the same success event,
// time to do so whichever listener runs first. It also passes while game time is stopped.
Engine::Routine UpdateAudioAdPosition::SetupIconRoutine() {
    auto wait = std::make_shared<const Engine::WaitForSecondsRealtime>(0.1f);
    co_yield wait;
    // Checked after the wait, because linking needs an existing placement; without one the icon
    // stays unlinked.
    if (!_audioAds || !AudioAdSdk::PlacementExists(_audioAds->iconId)) co_return;
    AudioAdSdk::LinkIconToRect(_audioAds->iconId, rect.Get(), canvas.Get(),
                               GetIconPosition(_audioAds->iconPosition), true);
}

void UpdateAudioAdPosition::OnDestroy() {
    // Zero means that no listener was added, as when the SDK was already running at Start.
    if (_initToken) AudioAdSdk::OnInitializationSucceeded().Remove(_initToken);
    _initToken = 0;
}

} // namespace TessorinSDK
