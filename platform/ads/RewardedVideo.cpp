/*
 * Runs one rewarded ad unit through its cycle of loading, showing and loading again, driven by the
 * mediation SDK's events. Initialise subscribes and starts the first load; the event handlers then
 * move Status on, and a closed or failed show starts the next load. The outcome of a show is
 * collected in two fields: the show resets them, the reward or error event overwrites them, and
 * CallbackCall hands them to the caller once. Each handler first compares the unit id and ignores
 * events of other units.
 */
#include "ads/RewardedVideo.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Engine/Debug.h"
#include "Engine/Time.h"
#include "ads/AdsCounters.h"
#include "ads/AdsUtils.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIPanelPreAdLoadingController.h"
#include "kit/core/Coroutines.h"

namespace TessorinSDK::Ads {

namespace {

using Externals::MediationSdk;

Engine::Clock::TimePoint UtcNow() {
    return Engine::Clock::Current().UtcNow();
}

} // namespace

RewardedVideo::RewardedVideo(float time, int count, std::shared_ptr<UIGameEvent> uiEvent)
    : adbreakTime(time), adbreakCount(count), _uiEvent(std::move(uiEvent)) {
    actionLoadRewarded = [this](const std::string& unit) { _LoadMax(unit); };
    // Dates the last show back to the application's start, so SecondsSinceShowCall is meaningful
    // before any show: an object built 12 s after the start reports 12 at once.
    lastShowCall =
        UtcNow() - std::chrono::duration_cast<Engine::Clock::TimePoint::duration>(
                       std::chrono::duration<double>(Engine::Time::RealtimeSinceStartupAsDouble()));
}

// Deferred lambdas hold the flag weakly and test its value too. The listeners capture a bare this,
// so they must be removed before the object goes.
RewardedVideo::~RewardedVideo() {
    *_alive = false;
    RemoveListeners();
}

RewardedVideo& RewardedVideo::WithCustomLoader(std::function<void(const std::string&)> loader) {
    actionLoadRewarded = std::move(loader);
    return *this;
}

RewardedVideo& RewardedVideo::WithCondition(std::function<bool()> condition) {
    IsAllowed = std::move(condition);
    return *this;
}

void RewardedVideo::Log(const std::string& message) {
    Engine::Debug::Log("Ads Rewarded: " + message);
}

// The id is set before subscribing and loading because the handlers compare against it. A second
// call does not subscribe again; it changes the id and loads.
void RewardedVideo::Initialise(const std::string& unit) {
    identifier = unit;
    AddListeners();
    Load();
}

void RewardedVideo::_LoadMax(const std::string& unit) {
    MediationSdk::LoadRewardedAd(unit);
}

void RewardedVideo::Load() {
    // An empty condition refuses, as a false one does; calling an empty std::function would throw.
    // A refused load leaves Status as it was.
    if (!IsAllowed || !IsAllowed()) return;
    Status = AdStatus::LOADING;
    if (actionLoadRewarded) actionLoadRewarded(identifier);
}

void RewardedVideo::OnPause(bool isPause) {
    if (isPause) return;
    if (isSubscribed && IsAllowed && IsAllowed()) Load();
}

// More than a query: when the SDK reports an ad that Status does not yet show, Status is brought
// up to LOADED.
bool RewardedVideo::IsLoaded() {
    if (!IsAllowed || !IsAllowed()) return false;
    if (Status == AdStatus::LOADED) return true;
    if (MediationSdk::IsRewardedAdReady(identifier)) {
        Status = AdStatus::LOADED;
        return true;
    }
    return false;
}

bool RewardedVideo::IsReadyToShow(bool isForced) {
    if (Status == AdStatus::NOT_INITIALIZED) return false;
    if (!IsAllowed || !IsAllowed()) return false;
    // IsLoaded stands first, so it runs and may update Status even for a forced request. An
    // unforced one must also pass the SDK's own check below, since Status alone may be out of
    // date.
    if (!IsLoaded() && !isForced) return false;
    return isForced || MediationSdk::IsRewardedAdReady(identifier);
}

void RewardedVideo::NotReady(const Callback& callback) {
    if (callback) callback(RewardedVideoResponce::NOT_READY, "");
    if (OnAdShow) OnAdShow(false);
}

void RewardedVideo::Show(Callback callback, const std::string& placement) {
    if (IsReadyToShow(false)) {
        _ShowAds(std::move(callback), placement);
        return;
    }
    NotReady(callback);
    Load();
    AdsUtils::ShowPopupAdsNotReady();
}

void RewardedVideo::_ShowAds(Callback callback, const std::string& placement) {
    // Checked again because the countdown panel calls this some time after the first check, and
    // the ad may no longer be available.
    if (!IsReadyToShow(false)) {
        NotReady(callback);
        return;
    }
    // All state is set before the SDK is called, so an event raised during that call finds the new
    // callback and its result is not wiped by a late reset.
    _callback = std::move(callback);
    _rewardCallbackMsg.clear();
    _rewardCallbackStatus = RewardedVideoResponce::NO_REWARD;
    Status = AdStatus::SHOWING;
    lastShowCall = UtcNow();
    if (OnAdShow) OnAdShow(true);
    AdsCounters::CallOnShowingStart(AdUnitType::rewarded_video);
    MediationSdk::ShowRewardedAd(identifier, placement);
}

void RewardedVideo::ShowWithSpinner(Callback callback, bool isForced, const std::string& placement) {
    if (!IsReadyToShow(isForced) || !_uiEvent) {
        NotReady(callback);
        return;
    }
    auto data = std::make_shared<UIPanelPreAdLoadingData>();
    data->panelName = UIPanelPreAdLoadingController::DEFAULT_PANEL_NAME;
    data->timeToShow = adbreakTime;
    data->startingCount = adbreakCount;
    std::weak_ptr<bool> alive = _alive;
    auto live = [alive] {
        auto flag = alive.lock();
        return flag && *flag;
    };
    // A forced request can open the panel before an ad is loaded; this getter lets the panel see
    // the load arrive. The live test comes first, so no member is read after destruction.
    data->getterIsLoaded = [this, live] { return live() && Status == AdStatus::LOADED; };
    data->onShow = [this, live, callback, placement] {
        if (live()) _ShowAds(callback, placement);
    };
    // Needs no live test, as it uses only its own copy of the callback.
    data->onFail = [callback] {
        if (callback) callback(RewardedVideoResponce::NOT_READY, "");
    };
    _uiEvent->OpenPanel(data);
}

void RewardedVideo::SetStatusForCallback(RewardedVideoResponce response, const std::string& message) {
    _rewardCallbackStatus = response;
    _rewardCallbackMsg = message;
}

float RewardedVideo::SecondsSinceShowCall() const {
    return std::chrono::duration<float>(UtcNow() - lastShowCall).count();
}

bool RewardedVideo::IsThisAdUnit(const std::string& adUnitId) const {
    return adUnitId == identifier;
}

// Also cancels the effect of pending retries, which test isSubscribed before they load.
void RewardedVideo::Dispose() {
    RemoveListeners();
}

void RewardedVideo::CallbackCall() {
    if (!_callback) return;
    // Taken first: the caller may start the next show from inside.
    auto callback = std::move(_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. A later
    // closing event then finds no callback and cannot answer the same show twice.
    _callback = nullptr;
    // Copied before the reset, and the reset comes before the call, so a show started inside the
    // callback keeps its own values.
    const auto response = _rewardCallbackStatus;
    const auto message = _rewardCallbackMsg;
    _rewardCallbackMsg.clear();
    _rewardCallbackStatus = RewardedVideoResponce::NO_REWARD;
    callback(response, message);
}

float RewardedVideo::NextRetryDelay() const {
    // With 0 failures the result is 0.1 s, with 3 it is 0.8 s, with 8 it is 25.6 s; 9 would give
    // 51.2 s and is cut to 30. Limiting the exponent to 20 keeps the power finite however long the
    // failures go on.
    const float delay = kFirstRetryDelay * std::pow(2.0f, static_cast<float>(std::min(_failuresInARow, 20)));
    return std::min(delay, kMaxRetryDelay);
}

void RewardedVideo::RetryLoad() {
    // Read before the counter rises, so the first failure gets the shortest wait.
    const float delay = NextRetryDelay();
    ++_failuresInARow;
    std::weak_ptr<bool> alive = _alive;
    Coroutines::ActionDelayed(
        [this, alive] {
            if (auto live = alive.lock(); live && *live && isSubscribed) Load();
        },
        delay);
}

void RewardedVideo::OnRewardedAdLoadedEvent(const std::string& adUnitId,
                                            const Externals::MediationAdInfoPtr&) {
    if (!IsThisAdUnit(adUnitId)) return;
    Status = AdStatus::LOADED;
    _failuresInARow = 0;
    if (OnAdLoaded) OnAdLoaded();
}

void RewardedVideo::OnRewardedAdLoadFailedEvent(const std::string& adUnitId,
                                                const Externals::MediationErrorInfo&) {
    if (!IsThisAdUnit(adUnitId)) return;
    Status = AdStatus::NOT_LOADED;
    RetryLoad();
    if (OnAdLoadFailed) OnAdLoadFailed();
}

void RewardedVideo::OnRewardedAdDisplayedEvent(const std::string& adUnitId,
                                               const Externals::MediationAdInfoPtr& adInfo) {
    if (!IsThisAdUnit(adUnitId)) return;
    if (OnAdDisplayed) OnAdDisplayed(adUnitId, adInfo);
}

void RewardedVideo::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                                     const Externals::MediationErrorInfo& error,
                                                     const Externals::MediationAdInfoPtr&) {
    if (!IsThisAdUnit(adUnitId)) return;
    Status = AdStatus::NOT_LOADED;
    // The error must be stored before CallbackCall, which would otherwise deliver the NO_REWARD
    // set when the show began. The load that follows does not use the retry delay.
    SetStatusForCallback(RewardedVideoResponce::ERROR, error.Message);
    CallbackCall();
    Load();
    if (OnAdShow) OnAdShow(false);
    if (OnAdDisplayFailed) OnAdDisplayFailed();
}

void RewardedVideo::OnRewardedAdHiddenEvent(const std::string& adUnitId,
                                            const Externals::MediationAdInfoPtr& adInfo) {
    if (!IsThisAdUnit(adUnitId)) return;
    Status = AdStatus::NOT_LOADED;
    // Delivers REWARD if the reward event came earlier in this show, otherwise NO_REWARD.
    CallbackCall();
    Load();
    if (OnAdHidden) OnAdHidden(adUnitId, adInfo);
}

void RewardedVideo::OnRewardedAdClickedEvent(const std::string& adUnitId,
                                             const Externals::MediationAdInfoPtr& adInfo) {
    if (!IsThisAdUnit(adUnitId)) return;
    if (OnAdClicked) OnAdClicked(adUnitId, adInfo);
}

void RewardedVideo::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                                    const Externals::MediationReward&,
                                                    const Externals::MediationAdInfoPtr&) {
    if (!IsThisAdUnit(adUnitId)) return;
    // Only records the reward; the caller is answered when the ad is hidden.
    SetStatusForCallback(RewardedVideoResponce::REWARD, "");
}

void RewardedVideo::AddListeners() {
    // A second subscription would overwrite the tokens, and the first set of handlers could no
    // longer be removed.
    if (isSubscribed) return;
    auto& events = MediationSdk::Rewarded();
    using Unit = const std::string&;
    using Info = const Externals::MediationAdInfoPtr&;
    using Error = const Externals::MediationErrorInfo&;
    _tokens[0] = events.OnAdLoadedEvent.Add([this](Unit u, Info i) { OnRewardedAdLoadedEvent(u, i); });
    _tokens[1] =
        events.OnAdLoadFailedEvent.Add([this](Unit u, Error e) { OnRewardedAdLoadFailedEvent(u, e); });
    _tokens[2] = events.OnAdDisplayedEvent.Add([this](Unit u, Info i) { OnRewardedAdDisplayedEvent(u, i); });
    _tokens[3] = events.OnAdDisplayFailedEvent.Add(
        [this](Unit u, Error e, Info i) { OnRewardedAdFailedToDisplayEvent(u, e, i); });
    _tokens[4] = events.OnAdHiddenEvent.Add([this](Unit u, Info i) { OnRewardedAdHiddenEvent(u, i); });
    _tokens[5] = events.OnAdClickedEvent.Add([this](Unit u, Info i) { OnRewardedAdClickedEvent(u, i); });
    _tokens[6] =
        events.OnAdReceivedRewardEvent.Add([this](Unit u, const Externals::MediationReward& r, Info i) {
            OnRewardedAdReceivedRewardEvent(u, r, i);
        });
    isSubscribed = true;
}

void RewardedVideo::RemoveListeners() {
    // Lets Dispose and the destructor both call this. Each token index must stay paired with the
    // same event as in AddListeners.
    if (!isSubscribed) return;
    auto& events = MediationSdk::Rewarded();
    events.OnAdLoadedEvent.Remove(_tokens[0]);
    events.OnAdLoadFailedEvent.Remove(_tokens[1]);
    events.OnAdDisplayedEvent.Remove(_tokens[2]);
    events.OnAdDisplayFailedEvent.Remove(_tokens[3]);
    events.OnAdHiddenEvent.Remove(_tokens[4]);
    events.OnAdClickedEvent.Remove(_tokens[5]);
    events.OnAdReceivedRewardEvent.Remove(_tokens[6]);
    isSubscribed = false;
}

} // namespace TessorinSDK::Ads
