/*
 * Turns the game's level events into fraud checks, analytics, score submission, audio ads and
 * interstitials, using service pointers that Initialize caches in one static state. When a result
 * popup is shown, the work runs inside the fraud check's callback, and for a completed level that
 * may start a score submission. When the popup is hidden, a routine waits for that submission to
 * report and then chooses between a rating prompt, a reward bonus and an interstitial. The
 * caller's continuation is handed along the chosen path.
 */
#include "core/facade/SDKBridge.h"

#include <algorithm>
#include <atomic>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Screen.h"
#include "ads/AdService.h"
#include "ads/AdsUtils.h"
#include "ads/AudioAds.h"
#include "api/APIService.h"
#include "api/ScoreStatSender.h"
#include "api/UserService.h"
#include "core/rateus/RateUs.h"
#include "kit/core/Coroutines.h"
#include "meta/FraudDetector.h"
#include "meta/MetaService.h"
#include "meta/RewardBonus.h"

namespace TessorinSDK {

namespace {

// Borrowed pointers: nothing here deletes them, and null means the part is missing, so each use
// tests for it first.
struct BridgeState {
    APIService* apiService = nullptr;
    AdService* adService = nullptr;
    MetaService* metaService = nullptr;
    UserService* userService = nullptr;
    RewardBonus* rewardBonus = nullptr;
    FraudDetector* fraudDetector = nullptr;
    RateUs* rateUs = nullptr;
    ScoreStatSender* scoreStatSender = nullptr;
    AudioAds* audioAds = nullptr;
    // The score sender may report from another thread; the end-game routine reads it each frame.
    std::atomic<bool> isScoreSubmissionInProgress{false};
};

// Built on first use, so the reset callback and the bridge's methods reach the same object
// whatever the order of static initialisation.
BridgeState& State() {
    static BridgeState state;
    return state;
}

// Registered by a namespace-scope initialiser, so no bridge call has to do it. After a reset the
// pointers are null and Initialize has to run again before the services are reachable.
const bool kResetRegistered = [] {
    Engine::RegisterStaticReset([] {
        auto& state = State();
        state.apiService = nullptr;
        state.adService = nullptr;
        state.metaService = nullptr;
        state.userService = nullptr;
        state.rewardBonus = nullptr;
        state.fraudDetector = nullptr;
        state.rateUs = nullptr;
        state.scoreStatSender = nullptr;
        state.audioAds = nullptr;
        state.isScoreSubmissionInProgress = false;
    });
    return true;
}();

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Calling an empty std::function throws, so optional continuations go through here and a null one
// is skipped.
void Invoke(const std::function<void()>& action) {
    if (action) action();
}

// Asked of the ad service on each call and not cached, so the answer follows whatever manager the
// service currently holds.
AdNetworksManager* Manager() {
    AdService* ads = State().adService;
    return ads ? ads->AdNetworksManager() : nullptr;
}

// True only when a manager exists, which is why callers may dereference Manager() straight after a
// true answer.
bool IsCanShowInterstitial(InterNames inter) {
    AdNetworksManager* manager = Manager();
    return manager && manager->IsCanShowInterstitial(inter);
}

TessorinApi::EventTracker* Tracker() {
    APIService* api = State().apiService;
    return api ? api->EventTracker() : nullptr;
}

void ScheduleInactivityNotifications() {
    if (RewardBonus* bonus = State().rewardBonus) bonus->ScheduleInactivityNotifications();
}

void AudioAdsLevelComplete(int levelIndex) {
    if (AudioAds* audio = State().audioAds) audio->OnLevelComplete(levelIndex);
}

} // namespace

// Without a root every pointer becomes null, so a repeated call also drops what an earlier one
// cached.
void SDKBridge::Initialize() {
    auto& state = State();
    TessorinMeta* root = TessorinMeta::Instance();
    state.apiService = root ? root->GetService<APIService>(false) : nullptr;
    state.adService = root ? root->GetService<AdService>(false) : nullptr;
    state.metaService = root ? root->GetService<MetaService>(false) : nullptr;
    state.userService = root ? root->GetService<UserService>(false) : nullptr;
    state.rewardBonus = root ? root->GetMetaComponent<RewardBonus>() : nullptr;
    state.fraudDetector = root ? root->GetMetaComponent<FraudDetector>() : nullptr;
    state.scoreStatSender = root ? root->GetMetaComponent<ScoreStatSender>() : nullptr;
    state.rateUs = root ? root->GetMetaComponent<RateUs>() : nullptr;
    state.audioAds = root ? root->GetMetaComponent<AudioAds>() : nullptr;

    // One missing part causes the error, but the ones that were found stay cached and keep
    // working.
    if (!state.apiService || !state.adService || !state.metaService || !state.userService ||
        !state.rewardBonus || !state.fraudDetector || !state.scoreStatSender || !state.rateUs ||
        !state.audioAds)
        Engine::Debug::LogError("[SDKBridge] Failed to initialize TN SDK Services");
}

// A missing detector or handler answers false; true comes only from a live handler.
bool SDKBridge::IsFraudBlocked() {
    FraudDetector* detector = State().fraudDetector;
    FraudDetectorHandler* live = detector ? detector->GetHandler() : nullptr;
    return live && live->IsBlocked();
}

// Without a live handler the callback is dropped unrun, and with it all that the level methods do
// inside theirs.
void SDKBridge::CheckFraud(std::function<void(bool)> callback) {
    FraudDetector* detector = State().fraudDetector;
    if (FraudDetectorHandler* live = detector ? detector->GetHandler() : nullptr)
        live->DoCheck(std::move(callback));
}

// The index is captured by value, so the callback stays valid however late the handler runs it.
void SDKBridge::LevelStarted(int levelIndex) {
    CheckFraud([levelIndex](bool passed) {
        Engine::Debug::Log(std::string("[SDKBridge][LevelStarted] Check fraud passed: ") + BoolText(passed));
        // A level start is reported whatever the check said.
        if (TessorinApi::EventTracker* tracker = Tracker())
            tracker->LevelStart(levelIndex, false, TessorinApi::Difficulty::None);
        ScheduleInactivityNotifications();
    });
}

void SDKBridge::LevelCompletedPopupShown(int levelIndex, int amount, int milestone) {
    CheckFraud([levelIndex, amount, milestone](bool passed) {
        Engine::Debug::Log(std::string("[SDKBridge][LevelCompleted] Check fraud passed: ") +
                           BoolText(passed));
        // A failed check ends here: no completion event, score or audio ad count, and the
        // submission flag keeps its value, so this call does not hold up the end-game routine.
        if (!passed) return;
        if (TessorinApi::EventTracker* tracker = Tracker())
            tracker->LevelComplete(levelIndex, false, 0, 0, TessorinApi::Difficulty::None);
        ScheduleInactivityNotifications();
        auto& state = State();
        // Without a sender nothing would ever clear the flag, so it is not set either.
        if (ScoreStatSender* sender = state.scoreStatSender) {
            // Set before SubmitData: if the sender reported from within that call, setting it
            // afterwards would overwrite the cleared flag and leave the routine waiting.
            state.isScoreSubmissionInProgress = true;
            sender->SubmitData(std::nullopt, amount, std::nullopt, std::nullopt, milestone,
                               [](bool) { State().isScoreSubmissionInProgress = false; });
        }
        AudioAdsLevelComplete(levelIndex);
    });
}

void SDKBridge::LevelFailedPopupShown(int levelIndex) {
    // Cleared before the check, so a routine still waiting on a completed level's score goes on.
    State().isScoreSubmissionInProgress = false;
    CheckFraud([levelIndex](bool passed) {
        Engine::Debug::Log(std::string("[SDKBridge][LevelFailed] Check fraud passed: ") + BoolText(passed));
        if (!passed) return;
        if (TessorinApi::EventTracker* tracker = Tracker())
            tracker->LevelFailed(levelIndex, false, 0, 0, TessorinApi::Difficulty::None);
        ScheduleInactivityNotifications();
        // Audio ads count failed levels as well.
        AudioAdsLevelComplete(levelIndex);
    });
}

void SDKBridge::LevelCompletedPopupHidden(std::function<void()> OnContinue) {
    Coroutines::StartCoroutine(DoEndGameRoutine(std::move(OnContinue), true));
}

// False skips the rating prompt, so a failed level goes straight to the bonus or interstitial
// choice.
void SDKBridge::LevelFailedPopupHidden(std::function<void()> OnContinue) {
    Coroutines::StartCoroutine(DoEndGameRoutine(std::move(OnContinue), false));
}

// Takes its arguments by value because the coroutine frame must own them across suspensions; a
// reference to the caller's continuation could dangle by the time the wait ends.
Engine::Routine SDKBridge::DoEndGameRoutine(std::function<void()> OnContinue, bool canShowRateUs) {
    // No time-out: a score that never reports keeps the routine waiting.
    while (State().isScoreSubmissionInProgress)
        co_yield nullptr;

    auto& state = State();
    if (canShowRateUs && state.rateUs && state.rateUs->enabled) {
        RateUsHandler* rate = state.rateUs->GetHandler();
        if (rate && rate->IsReady()) {
            // The review is requested a second later; the game goes on now. No ad follows a prompt.
            rate->ShowReviewCheck(false, 1.0f, nullptr);
            Invoke(OnContinue);
            co_return;
        }
    }

    // The operands run in order. For example, when the interstitial is allowed but the bonus
    // declines, OfferEndGameBonus raises its counter by 1 and returns false, and OnEndBonusFailed
    // then shows the ad. When the bonus accepts, it already holds a copy of OnContinue, so nothing
    // more may run here.
    if (state.adService && IsCanShowInterstitial(InterNames::STANDARD) && !OfferEndGameBonus(OnContinue))
        OnEndBonusFailed(OnContinue);
    // Neither a prompt nor an allowed interstitial: OnContinue is deliberately not invoked here;
    // a caller that must go on cannot rely on it on this path.
}

void SDKBridge::OnEndBonusSuccess(std::function<void()> callback) {
    // An accepted bonus counts as the interstitial it replaced.
    if (AdService* ads = State().adService) ads->OnAdsWatch();
    if (AdNetworksManager* manager = Manager()) manager->IncrementShowCounter(InterNames::STANDARD);
    Invoke(callback);
}

// Reached both when no offer was made and when an offer was refused. Permission is asked again
// because it may have changed while the offer was open; if it is gone, the callback runs at once
// so the game still goes on.
void SDKBridge::OnEndBonusFailed(std::function<void()> callback) {
    if (State().adService && IsCanShowInterstitial(InterNames::STANDARD))
        Manager()->ShowInterstitialStandard(std::move(callback));
    else
        Invoke(callback);
}

// Mirrors the end-game pair but counts against MIDGAME, so the standard interstitial's counter is
// untouched.
void SDKBridge::OnMidBonusSuccess(std::function<void()> callback) {
    if (AdService* ads = State().adService) ads->OnAdsWatch();
    if (AdNetworksManager* manager = Manager()) manager->IncrementShowCounter(InterNames::MIDGAME);
    Invoke(callback);
}

void SDKBridge::OnMidBonusFailed(std::function<void()> callback) {
    if (State().adService && IsCanShowInterstitial(InterNames::MIDGAME))
        Manager()->ShowInterstitialMidgame(std::move(callback));
    else
        Invoke(callback);
}

void SDKBridge::LevelMoveMade(std::function<void()> OnContinue) {
    auto& state = State();
    if (!state.adService) return;
    // The early-interstitial and nothing-shown paths deliberately leave OnContinue uninvoked.
    if (IsCanShowInterstitial(InterNames::EARLY)) {
        // The early interstitial comes first and returns, so one move never leads to a mid-game
        // offer as well.
        Manager()->ShowInterstitialEarly(nullptr);
        return;
    }
    if (IsCanShowInterstitial(InterNames::MIDGAME) && !OfferMidGameBonus(OnContinue))
        OnMidBonusFailed(OnContinue);
}

bool SDKBridge::OfferEndGameBonus(std::function<void()> OnContinue) {
    auto& state = State();
    // Tested here too because the method is public and may be called without the caller's own
    // check. This false leaves the bonus counter alone.
    if (!state.adService || !IsCanShowInterstitial(InterNames::STANDARD)) return false;
    // Each lambda keeps its own copy of OnContinue, so whichever one the offer runs can still
    // continue the game after this method has returned.
    if (state.rewardBonus &&
        state.rewardBonus->TryShowEndGameRewardOffer([OnContinue] { OnEndBonusSuccess(OnContinue); },
                                                     [OnContinue] { OnEndBonusFailed(OnContinue); }))
        return true;
    // Counts an interstitial that was allowed but not replaced by a bonus.
    if (state.rewardBonus) state.rewardBonus->IncreaseEndGameIntersCounter(1);
    return false;
}

bool SDKBridge::OfferMidGameBonus(std::function<void()> OnContinue) {
    auto& state = State();
    if (!state.adService || !IsCanShowInterstitial(InterNames::MIDGAME)) return false;
    if (state.rewardBonus &&
        state.rewardBonus->TryShowMidGameBonusOffer([OnContinue] { OnMidBonusSuccess(OnContinue); },
                                                    [OnContinue] { OnMidBonusFailed(OnContinue); }))
        return true;
    // Separate from the end-game counter, so mid-game chances do not advance that one.
    if (state.rewardBonus) state.rewardBonus->IncreaseMidGameIntersCounter(1);
    return false;
}

void SDKBridge::RescheduleInactivityNotifications() {
    ScheduleInactivityNotifications();
}

bool SDKBridge::IsRewardedVideoReady() {
    AdService* ads = State().adService;
    return ads && ads->IsRewardedReady();
}

void SDKBridge::RequestRewardedVideo(const std::string& placementId, std::function<void()> OnSuccess,
                                     std::function<void()> OnFail) {
    AdNetworksManager* manager = State().adService ? Manager() : nullptr;
    if (!manager) {
        Invoke(OnFail);
        return;
    }
    // The player sees the not-ready popup before OnFail runs; with no manager at all, OnFail runs
    // without a popup.
    if (!manager->IsCanShowRewarded()) {
        AdsUtils::ShowPopupAdsNotReady();
        Invoke(OnFail);
        return;
    }
    // Both actions move into the closure, which outlives this call, and the rewarded flag picks
    // one of them.
    manager->ShowRewardedVideo([OnSuccess = std::move(OnSuccess), OnFail = std::move(OnFail)](
                                   bool rewarded) { Invoke(rewarded ? OnSuccess : OnFail); },
                               placementId, false, false);
}

// With a screen height of 2400 and a safe area of height 2220 at y 60, the top inset is 2400 -
// 2220 - 60 = 120; an enabled top bar of 100 makes it 220.
std::pair<float, float> SDKBridge::GetScreenHeightOffsets() {
    auto& state = State();
    const Engine::Rect safeArea = Engine::Screen::SafeArea();
    // The safe area's origin is the bottom left, so its bottom edge is the bottom inset.
    float top = static_cast<float>(Engine::Screen::Height()) - safeArea.height - safeArea.y;
    if (state.metaService) {
        const MetaSettings* settings = state.metaService->Settings();
        if (settings && settings->enabled && settings->IsTopUIEnabled) top += settings->topUIHeight;
    }
    float banner = state.adService ? state.adService->GetBannerHeight() : 0.0f;
    // The larger value wins and they are not added: a banner of 150 over an inset of 60 gives 150,
    // and no banner gives 60.
    float bottom = std::max(banner, safeArea.y);
    return {top, bottom};
}

} // namespace TessorinSDK
