/*
 * Runs interstitials through the mediation SDK and keeps per-impression statistics for four ad
 * formats. Initialize subscribes to the SDK's events, builds a loader for one or several
 * interstitial units and starts the SDK, whose ready event starts the loading. A show passes
 * through ShowInterstitial, an optional countdown panel and ShowReadyUnit, and ends in a hidden or
 * failed event that answers the stored callback. Statistics events take their impression id on the
 * calling thread and finish on the main thread. One lock guards the id map and the statistics map.
 */
#include "ads/AdMaxProvider.h"

#include <cstdio>
#include <exception>
#include <limits>

#include "Engine/Behaviour.h"
#include "Engine/Clock.h"
#include "Engine/Debug.h"
#include "ads/AdSdkThreading.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/ids/Uuid.h"
#include "core/startup/StorageChecker.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIPanelPreAdLoadingController.h"

namespace TessorinSDK {

namespace {

using Externals::MediationSdk;

constexpr const char* kTag = "[AdMaxProvider] ";
// Smallest gap between two shows: with the last one 0.004 s ago a new show is refused, with 0.02 s
// it goes ahead.
constexpr double kDoubleShowGuardSeconds = 0.01;

void HandlerFailed(const char* handler, std::exception_ptr error) {
    Engine::Debug::LogError(std::string(kTag) + handler + " failed: " + Engine::ExceptionMessage(error));
}

// Puts the separator before every part but the first: {"a", "b"} with ", " gives "a, b", and an
// empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i)
        joined += (i ? separator : "") + parts[i];
    return joined;
}

void NotImplemented(const char* operation, const std::function<void(bool)>& onResult) {
    Engine::Debug::LogError(std::string(kTag) + operation + " is not implemented");
    if (onResult) onResult(false);
}

} // namespace

// The default probe reports free megabytes, or -1 when the storage information cannot be read.
AdMaxProvider::AdMaxProvider() {
    freeSpaceProbe = [] {
        StorageChecker::StorageInfo info;
        return StorageChecker::TryGetStorageInfo(info) ? info.FreeMB() : -1;
    };
}

// The flag goes down before the handlers are removed, so queued main-thread work, panel callbacks
// and load answers that still arrive find it false and return.
AdMaxProvider::~AdMaxProvider() {
    *_alive = false;
    for (auto& unsubscribe : _unsubscribe)
        unsubscribe();
}

// Pairs each subscription with its removal for the destructor. The event is kept by reference, so
// it has to outlive the provider.
template <class Event, class Handler> void AdMaxProvider::Subscribe(Event& event, Handler handler) {
    const int token = event.Add(std::move(handler));
    _unsubscribe.push_back([&event, token] { event.Remove(token); });
}

// Gives -1 for a missing probe and for one that throws, so a storage failure costs only the
// reading and not the event being handled.
int AdMaxProvider::FreeMB() const {
    try {
        return freeSpaceProbe ? freeSpaceProbe() : -1;
    } catch (...) {
        return -1;
    }
}

void AdMaxProvider::Initialize(std::shared_ptr<const AdSettings> settings, AllowPredicate isAllowed,
                               Engine::Behaviour* runner, std::shared_ptr<UIGameEvent> uiEvent) {
    InstallAdSdkDispatcher();
    _uiEvent = std::move(uiEvent);
    _runner = runner;
    // Keeps the caller's settings object alive and shares it, which is what makes the reference s
    // below valid; a null pointer is replaced by defaults.
    _settings = settings ? std::move(settings) : std::make_shared<AdSettings>();
    if (isAllowed) IsAllowed = std::move(isAllowed);
    const auto& s = *_settings;
    // These are copies: a later change to the settings does not reach them, so the unit ids have
    // to be final before this call.
    _bannerIdentifier = s.bannerIdentifier;
    _interstitialIdentifier = s.interIdentifier;
    _rewardedIdentifier = s.rewardedIdentifier;

    auto& inter = MediationSdk::Interstitial();
    auto& rewarded = MediationSdk::Rewarded();
    auto& banner = MediationSdk::Banner();
    auto& mrec = MediationSdk::MRec();
    // Subscribed before either InitializeSdk call below, so the ready event cannot come before
    // there is a handler for it. The token is kept in a member because OnSdkInitialized removes
    // the handler itself.
    _initializedToken = MediationSdk::OnSdkInitializedEvent().Add([this] { OnSdkInitialized(); });
    _unsubscribe.push_back([this] { MediationSdk::OnSdkInitializedEvent().Remove(_initializedToken); });
    using Info = const AdInfo&;
    using Unit = const std::string&;
    using Error = const Externals::MediationErrorInfo&;
    Subscribe(inter.OnAdLoadedEvent, [this](Unit u, Info i) { OnInterstitialLoadedEvent(u, i); });
    Subscribe(inter.OnAdLoadFailedEvent, [this](Unit u, Error e) { OnInterstitialLoadFailedEvent(u, e); });
    Subscribe(inter.OnAdDisplayFailedEvent,
              [this](Unit u, Error e, Info i) { OnInterstitialDisplayFailedEvent(u, e, i); });
    Subscribe(inter.OnAdHiddenEvent, [this](Unit u, Info i) { OnInterstitialHiddenEvent(u, i); });
    Subscribe(inter.OnAdDisplayedEvent, [this](Unit u, Info i) { OnInterstitialDisplayed(u, i); });
    Subscribe(inter.OnAdClickedEvent, [this](Unit u, Info i) { OnInterstitialClicked(u, i); });
    Subscribe(rewarded.OnAdDisplayedEvent, [this](Unit u, Info i) { OnRewardedDisplayed(u, i); });
    // One handler serves all four formats, so revenue is recorded the same way whichever format
    // paid. Clicks and loads below are wired likewise.
    for (auto* event : {&inter.OnAdRevenuePaidEvent, &rewarded.OnAdRevenuePaidEvent,
                        &banner.OnAdRevenuePaidEvent, &mrec.OnAdRevenuePaidEvent})
        Subscribe(*event, [this](Unit u, Info i) { OnAdRevenuePaidEvent(u, i); });
    for (auto* event : {&inter.OnAdClickedEvent, &rewarded.OnAdClickedEvent, &banner.OnAdClickedEvent,
                        &mrec.OnAdClickedEvent})
        Subscribe(*event, [this](Unit u, Info i) { OnAdClickedEvent(u, i); });
    for (auto* event :
         {&inter.OnAdLoadedEvent, &rewarded.OnAdLoadedEvent, &banner.OnAdLoadedEvent, &mrec.OnAdLoadedEvent})
        Subscribe(*event, [this](Unit u, Info i) { OnAdLoadedEvent(u, i); });
    // Only the two full-screen formats are wired here; banner and MREC events are left out.
    for (auto* event : {&inter.OnAdHiddenEvent, &rewarded.OnAdHiddenEvent})
        Subscribe(*event, [this](Unit u, Info i) { OnAdHidden(u, i); });

    // Several tiers need both the setting and at least two units. The single-unit list that
    // AdDelivery falls back to has size 1 and therefore takes the plain path.
    const bool dynamic = s.isDynamicAdUnitsEnabled && s.multiInterIdentifiers.size() > 1;
    networkInfo = Externals::BidNetworkInfo{Externals::BidMediationNetwork::Max};
    Externals::HeaderBiddingSdk::Initialize(s.amazonAppId);

    // The loader is used in both modes; without tiers it simply works on a list of one unit.
    std::vector<std::string> units =
        dynamic ? s.multiInterIdentifiers : std::vector<std::string>{s.interIdentifier};
    dynamicInterstitialLoader = std::make_shared<DynamicAdLoader>(units, _settings, runner, false);
    // The loader decides which unit to load and when; these callbacks are its way to the SDK.
    // Loading goes through LoadWithFirstBid so that the first load can carry a bid.
    dynamicInterstitialLoader->SetActions(
        [this](const std::string& unit) { LoadWithFirstBid(unit); },
        [](const std::string& unit) { return MediationSdk::IsInterstitialReady(unit); },
        [](const std::string& unit) { MediationSdk::ShowInterstitial(unit); }, nullptr);
    if (!dynamic) {
        MediationSdk::InitializeSdk();
        return;
    }
    // The banner has to stay at index 0, because the parameter loop at the end starts at 1 to
    // leave it out.
    std::vector<std::string> sdkUnits{s.bannerIdentifier};
    sdkUnits.insert(sdkUnits.end(), s.multiInterIdentifiers.begin(), s.multiInterIdentifiers.end());
    sdkUnits.push_back(s.rewardedIdentifier);
    // The tiers without the regular interstitial: with "A" as the regular unit and tiers {"B",
    // "A", "C"} the parameter value becomes "B, C".
    std::vector<std::string> otherTiers;
    for (const auto& unit : s.multiInterIdentifiers)
        if (unit != s.interIdentifier) otherTiers.push_back(unit);
    MediationSdk::SetExtraParameter("disable_b2b_ad_unit_ids", Join(otherTiers, ", "));
    MediationSdk::InitializeSdk(sdkUnits);
    // Every unit after the banner: the interstitial tiers and the rewarded unit too.
    for (size_t i = 1; i < sdkUnits.size(); ++i)
        MediationSdk::SetInterstitialExtraParameter(sdkUnits[i], "disable_auto_retries", "true");
}

// The ready flag is set before anything that can throw, so a failing listener does not undo it,
// and AdDelivery's wait on IsInitialized can end. Loading is started before OnInitialized is
// raised.
void AdMaxProvider::OnSdkInitialized() {
    _isInitialized = true;
    MediationSdk::OnSdkInitializedEvent().Remove(_initializedToken);
    try {
        if (dynamicInterstitialLoader) dynamicInterstitialLoader->StartDynamicLoading(nullptr);
        if (OnInitialized) OnInitialized(true);
    } catch (...) {
        HandlerFailed("OnSdkInitializedEvent", std::current_exception());
    }
}

// Only the first load of the provider's life asks for a bid, whatever its unit; the stored request
// then serves as the marker that sends later loads straight to the SDK. Both outcomes of the bid
// end in LoadInterstitial, so a failed bid does not cost the ad.
void AdMaxProvider::LoadWithFirstBid(const std::string& unit) {
    if (interstitialVideoAdRequest) {
        MediationSdk::LoadInterstitial(unit);
        return;
    }
    const auto& s = *_settings;
    interstitialVideoAdRequest = Externals::BidRequest::Video(s.amazonInterWidth, s.amazonInterHeight,
                                                              s.amazonInterstitialSlotId, networkInfo);
    // A bid answer whose hand-over fails still lets the ad load.
    interstitialVideoAdRequest->onSuccess = [unit](const Externals::BidResponse& response) {
        try {
            MediationSdk::SetInterstitialLocalExtraParameter(unit, "amazon_ad_response", response);
        } catch (...) {
            HandlerFailed("The bid answer", std::current_exception());
        }
        MediationSdk::LoadInterstitial(unit);
    };
    interstitialVideoAdRequest->onFailure = [unit](const Externals::BidError& error) {
        try {
            MediationSdk::SetInterstitialLocalExtraParameter(unit, "amazon_ad_error", error);
        } catch (...) {
            HandlerFailed("The bid error", std::current_exception());
        }
        MediationSdk::LoadInterstitial(unit);
    };
    interstitialVideoAdRequest->LoadAd();
}

// Interstitial readiness comes from the loader, where any ready tier is enough; rewarded readiness
// comes from the SDK, for the one configured unit. Before Initialize there is no loader and the
// interstitial answer is false.
bool AdMaxProvider::IsAdReady(AdType adType) {
    switch (adType) {
    case AdType::Interstitial:
        return IsAllowed(AdType::Interstitial) && dynamicInterstitialLoader &&
               dynamicInterstitialLoader->IsAnyAdReady();
    case AdType::Rewarded:
        return IsAllowed(AdType::Rewarded) && MediationSdk::IsRewardedAdReady(_rewardedIdentifier);
    case AdType::Banner:
        return IsAllowed(AdType::Banner);
    default:
        return false;
    }
}

void AdMaxProvider::AnswerPending(bool result) {
    // Called through a copy, because the callback may itself start a show, and ShowInterstitial
    // then overwrites the member while the callback is still running.
    auto callback = _onInterstitalResult;
    if (callback) callback(result);
}

// Ends a show that did not happen. The flag is cleared before the listeners and the callback run,
// so either may request another show without being refused. raiseShowFalse is for shows already
// announced with OnInterstitialShow(true).
void AdMaxProvider::AbandonShow(bool raiseShowFalse) {
    _isInterstitialShowing = false;
    if (raiseShowFalse && OnInterstitialShow) OnInterstitialShow(false);
    AnswerPending(false);
}

void AdMaxProvider::ShowInterstitial(std::function<void(bool)> onResult, const std::string& placement,
                                     float adBreakTime, int adbreakCounter) {
    // The running show keeps its stored callback; the new request is turned down through its own.
    if (_isInterstitialShowing) {
        if (onResult) onResult(false);
        return;
    }
    _onInterstitalResult = onResult;
    // With nothing ready the request becomes a load followed by one more attempt. That attempt
    // passes a break time of 0, so it skips the countdown, and an empty placement.
    if (!IsAdReady(AdType::Interstitial)) {
        _isInterstitialShowing = false;
        // A running loading cycle would drop this request unanswered.
        if (!dynamicInterstitialLoader || dynamicInterstitialLoader->IsLoading()) {
            if (onResult) onResult(false);
            return;
        }
        // Loading can finish after the provider is gone, so the callback checks the flag before it
        // touches this.
        std::weak_ptr<bool> alive = _alive;
        dynamicInterstitialLoader->StartDynamicLoading([this, alive, onResult](bool loaded) {
            auto live = alive.lock();
            if (!live || !*live) return;
            // One retry only: a unit loaded but still refused answers false.
            if (loaded && IsAdReady(AdType::Interstitial)) {
                ShowInterstitial(onResult, "", 0.0f, 3);
            } else if (onResult) {
                onResult(false);
            }
        });
        return;
    }
    _isInterstitialShowing = true;
    // The unit is fixed here and handed on by value, so the countdown ends with the unit chosen at
    // its start.
    const std::string unit = dynamicInterstitialLoader->GetReadyAdUnitId();
    if (unit.empty()) {
        _isInterstitialShowing = false;
        if (OnInterstitialShow) OnInterstitialShow(false);
        if (onResult) onResult(false);
        return;
    }
    // With no earlier time recorded the gap counts as infinite, so the guard cannot refuse the
    // first show.
    const auto now = Engine::Clock::Current().Now();
    const double sinceLast = timeShow == Clock::time_point::min()
                                 ? std::numeric_limits<double>::infinity()
                                 : std::chrono::duration<double>(now - timeShow).count();
    // A clock set back (a negative gap) does not hold later shows out.
    if (sinceLast >= 0.0 && sinceLast < kDoubleShowGuardSeconds) {
        // Nothing has been announced yet at this point, so OnInterstitialShow(false) is not
        // raised.
        AbandonShow(false);
        return;
    }
    // Raised before the countdown and not when the ad appears, so every failure from here on has
    // to raise the matching false.
    if (OnInterstitialShow) OnInterstitialShow(true);
    // Zero and negative break times go straight to the ad, as does a missing _uiEvent; 0.5 opens
    // the panel.
    if (adBreakTime > std::numeric_limits<float>::denorm_min() && _uiEvent) {
        std::weak_ptr<bool> alive = _alive;
        auto data = std::make_shared<UIPanelPreAdLoadingData>();
        data->panelName = UIPanelPreAdLoadingController::DEFAULT_PANEL_NAME;
        data->timeToShow = adBreakTime;
        data->startingCount = adbreakCounter;
        // The ad was found ready before the panel opened, so the countdown has nothing to wait
        // for.
        data->getterIsLoaded = [] { return true; };
        data->onShow = [this, alive, unit, placement] {
            if (auto live = alive.lock(); live && *live) ShowReadyUnit(unit, placement);
        };
        // The panel was busy with another countdown: nothing is shown.
        data->onFail = [this, alive] {
            if (auto live = alive.lock(); live && *live) AbandonShow(true);
        };
        _uiEvent->OpenPanel(data);
        return;
    }
    ShowReadyUnit(unit, placement);
}

// The last step of a show, reached directly or from the panel. An exception here means that no SDK
// event can be relied on to finish the show, so the loader is told of the failure and AbandonShow
// clears the flag and answers the caller.
void AdMaxProvider::ShowReadyUnit(const std::string& unit, const std::string& placement) {
    try {
        // An empty placement selects the SDK call without one, as the retry after a load does.
        if (placement.empty()) {
            MediationSdk::ShowInterstitial(unit);
        } else {
            timeShow = Engine::Clock::Current().Now();
            MediationSdk::ShowInterstitial(unit, placement);
        }
    } catch (...) {
        // The SDK refused the show: as a display failure.
        HandlerFailed("ShowInterstitial", std::current_exception());
        if (dynamicInterstitialLoader)
            dynamicInterstitialLoader->OnAdDisplayFailed(unit, Engine::ExceptionMessage(std::current_exception()));
        AbandonShow(true);
    }
}

// Passes the event on to the loader; an exception is logged here so that it does not travel back
// into the SDK's event code.
void AdMaxProvider::OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    try {
        if (dynamicInterstitialLoader) dynamicInterstitialLoader->OnAdLoaded(adUnitId);
    } catch (...) {
        HandlerFailed("OnInterstitialLoadedEvent", std::current_exception());
    }
}

void AdMaxProvider::OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                                  const Externals::MediationErrorInfo& error) {
    try {
        if (dynamicInterstitialLoader) dynamicInterstitialLoader->OnAdLoadFailed(adUnitId, error.Message);
    } catch (...) {
        HandlerFailed("OnInterstitialLoadFailedEvent", std::current_exception());
    }
}

// Closes a show that the SDK accepted but could not display: the flag falls, the loader is told,
// listeners hear false and the caller gets false.
void AdMaxProvider::OnInterstitialDisplayFailedEvent(const std::string& adUnitId,
                                                     const Externals::MediationErrorInfo& error,
                                                     const AdInfo&) {
    bool answered = false;
    try {
        _isInterstitialShowing = false;
        if (dynamicInterstitialLoader) dynamicInterstitialLoader->OnAdDisplayFailed(adUnitId, error.Message);
        if (OnInterstitialShow) OnInterstitialShow(false);
        // Set before the call, so a callback that throws is not called a second time from the
        // catch block; if an earlier step throws, the catch block still answers.
        answered = true;
        AnswerPending(false);
    } catch (...) {
        HandlerFailed("OnInterstitialDisplayFailedEvent", std::current_exception());
        _isInterstitialShowing = false;
        if (!answered) AnswerPending(false);
    }
}

// The normal end of a show and the place where its caller gets true. If the loader or the
// OnInterstitialHidden listener throws before that, the caller gets false instead.
void AdMaxProvider::OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    bool answered = false;
    try {
        // Cleared first, so a listener or the callback can ask for the next interstitial right
        // away; ShowInterstitial refuses while it is set.
        _isInterstitialShowing = false;
        if (dynamicInterstitialLoader) dynamicInterstitialLoader->OnAdHidden(adUnitId);
        if (OnInterstitialHidden) OnInterstitialHidden(adUnitId, adInfo);
        answered = true;
        AnswerPending(true);
    } catch (...) {
        // The close could not be passed on: the show counts as failed.
        HandlerFailed("OnInterstitialHiddenEvent", std::current_exception());
        _isInterstitialShowing = false;
        if (!answered) {
            try {
                AnswerPending(false);
            } catch (...) {
                HandlerFailed("The show's callback", std::current_exception());
            }
        }
    }
}

// Gives the same id for each event of a unit and creative pair, which is what ties load, revenue
// and click to one record. For unit "u1" and creative "c9" the key is "u1_c9" and the id "u1_c9_"
// plus a new UUID, cut to the maximum length. Null ad info counts as two empty parts.
std::string AdMaxProvider::BuildImpressionId(const AdInfo& adInfo) {
    const std::string unit = adInfo ? adInfo->AdUnitIdentifier : "";
    const std::string creative = adInfo ? adInfo->CreativeIdentifier : "";
    const std::string key = unit + "_" + creative;
    // Held across lookup and insert, so two threads that meet a new pair at the same time end up
    // with one id.
    std::lock_guard lock(_statsLock);
    if (auto found = creativeIdToImpressionId.find(key); found != creativeIdToImpressionId.end())
        return found->second;
    std::string id = unit + "_" + creative + "_" + NewUuidHex();
    if (id.size() > static_cast<size_t>(MAX_FIREBASE_EVENT_PARAMETER_VALUE_LENGTH))
        id.resize(MAX_FIREBASE_EVENT_PARAMETER_VALUE_LENGTH);
    creativeIdToImpressionId[key] = id;
    return id;
}

// Runs rest at once on the main thread and queues it otherwise, telling it which case applied.
// Queued work is dropped if the provider has gone by then. Callers capture their values by copy,
// since the event's arguments may be gone when the queue runs.
void AdMaxProvider::OnMainThread(std::function<void(bool wasMain)> rest) {
    if (EngineMainThreadDispatcher::IsMainThread()) {
        rest(true);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    EngineMainThreadDispatcher::EnqueueStatic([alive, rest = std::move(rest)] {
        if (auto live = alive.lock(); live && *live) rest(false);
    });
}

void AdMaxProvider::OnAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!adInfo) return;
    // Built before the possible thread change, so the pair has its id even while the main-thread
    // part is still queued.
    const std::string id = BuildImpressionId(adInfo);
    OnMainThread([this, adUnitId, id](bool) {
        if (!_settings || !_settings->shouldSendPostImpressionEvent) return;
        // Read before the lock is taken, so the probe does not hold up other threads that need the
        // maps.
        const int free = FreeMB();
        {
            std::lock_guard lock(_statsLock);
            auto found = impressionStats.find(id);
            if (found != impressionStats.end()) {
                // A repeated load of the same pair refreshes only this reading; the click count
                // and the other values in the record stay.
                found->second.FreeSpaceLoadedMB = free;
            } else {
                impressionStats[id] = AdImpressionStats(0, id, free);
            }
        }
        Engine::Debug::Log(std::string(kTag) + "OnAdLoadedEvent: " + adUnitId + " " + std::to_string(free) +
                           "MB impId=" + id);
    });
}

// Stores the free space at the time of payment if the setting asks for it, then passes the revenue
// on in either case. Null ad info has no impression to record, so it is passed on as null straight
// from the calling thread.
void AdMaxProvider::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!adInfo) {
        Engine::Debug::LogWarning(std::string(kTag) + "OnAdRevenuePaidEvent received null adInfo");
        if (OnAdRevenuePaid) OnAdRevenuePaid(adUnitId, nullptr);
        return;
    }
    const std::string id = BuildImpressionId(adInfo);
    OnMainThread([this, adUnitId, adInfo, id](bool wasMain) {
        if (_settings && _settings->shouldSendPostImpressionEvent) {
            const int free = FreeMB();
            {
                std::lock_guard lock(_statsLock);
                auto found = impressionStats.find(id);
                if (found != impressionStats.end()) {
                    found->second.FreeSpaceHiddenMB = free;
                } else {
                    // No load was recorded for this impression, so the loaded value is -1 for
                    // unknown. With 512 MB free now the record reads 0 clicks, loaded -1, hidden
                    // 512.
                    AdImpressionStats stats(0, id, -1);
                    stats.FreeSpaceHiddenMB = free;
                    impressionStats[id] = stats;
                }
            }
            Engine::Debug::Log(std::string(kTag) + "OnAdRevenuePaidEvent " +
                               (wasMain ? "already in main thread: " : "not in main thread: ") + adUnitId +
                               " " + std::to_string(free));
        }
        if (OnAdRevenuePaid) OnAdRevenuePaid(adUnitId, adInfo);
    });
}

// Counts the click on an existing record whatever the settings say; only the storage reading
// depends on the setting. The listener is called last, outside the lock, so it can ask for the
// statistics without blocking itself.
void AdMaxProvider::OnAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!adInfo) {
        Engine::Debug::LogWarning(std::string(kTag) + "OnAdClickedEvent received null adInfo");
        if (OnAdClicked) OnAdClicked(adUnitId, nullptr);
        return;
    }
    const std::string id = BuildImpressionId(adInfo);
    OnMainThread([this, adUnitId, adInfo, id](bool) {
        bool known = false;
        {
            std::lock_guard lock(_statsLock);
            auto found = impressionStats.find(id);
            if (found != impressionStats.end()) {
                ++found->second.ClickCount;
                known = true;
            }
        }
        if (!known)
            Engine::Debug::LogWarning("[OnAdClickedEvent] Unknown impression: " + adInfo->AdUnitIdentifier +
                                      " " + adInfo->CreativeIdentifier);
        if (_settings && _settings->shouldSendPostImpressionEvent) {
            const int free = FreeMB();
            std::lock_guard lock(_statsLock);
            // Looked up again because the lock was released for the storage probe, and the map may
            // have changed in between.
            auto found = impressionStats.find(id);
            if (found != impressionStats.end()) {
                found->second.FreeSpaceHiddenMB = free;
            } else {
                impressionStats[id] = AdImpressionStats(0, id, free);
            }
        }
        if (OnAdClicked) OnAdClicked(adUnitId, adInfo);
    });
}

// Completes an existing record and creates none: without an earlier load, revenue or click entry
// the reading is dropped.
void AdMaxProvider::OnAdPostImpression(const std::string&, const AdInfo& adInfo) {
    if (!adInfo) {
        Engine::Debug::LogWarning(std::string(kTag) + "OnAdPostImpression received null adInfo");
        return;
    }
    if (!_settings || !_settings->shouldSendPostImpressionEvent) return;
    const std::string id = BuildImpressionId(adInfo);
    const int free = FreeMB();
    std::lock_guard lock(_statsLock);
    if (auto found = impressionStats.find(id); found != impressionStats.end())
        found->second.FreeSpacePostImpressionMB = free;
}

// Returns a copy, so the caller can read it without the lock. An unknown impression gives zeros
// and an empty id, and the lookup still reserves an id for the pair.
AdImpressionStats AdMaxProvider::GetImpressionStats(const AdInfo& adInfo) {
    const std::string id = BuildImpressionId(adInfo);
    std::lock_guard lock(_statsLock);
    if (auto found = impressionStats.find(id); found != impressionStats.end()) return found->second;
    return AdImpressionStats(0, "", 0);
}

void AdMaxProvider::LoadRewarded(const std::string& adUnitId, std::function<void(bool)>) {
    MediationSdk::LoadRewardedAd(adUnitId);
}

void AdMaxProvider::ShowRewarded(const std::string&, std::function<void(bool)> onResult) {
    NotImplemented("ShowRewarded", onResult);
}

void AdMaxProvider::ShowBanner(const std::string&, std::function<void(bool)> onResult) {
    NotImplemented("ShowBanner", onResult);
}

void AdMaxProvider::HideBanner(const std::string&) {
    NotImplemented("HideBanner", nullptr);
}

void AdMaxProvider::LoadBanner(const std::string&, std::function<void(bool)> onResult) {
    NotImplemented("LoadBanner", onResult);
}

void AdMaxProvider::ShowAd(AdType, const std::string&, const std::string&, float, int,
                           std::function<void(bool)> onComplete) {
    NotImplemented("ShowAd", onComplete);
}

void AdMaxProvider::SetUser(const std::string& userId) {
    // An empty or all-whitespace id is ignored, so it does not replace a user id set earlier.
    if (userId.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return;
    MediationSdk::SetUserId(userId);
}

// Works without Initialize, as it goes straight to the SDK; AdDelivery relies on that to set the
// opt-out first.
void AdMaxProvider::SetDoNotSell(bool doNotSell) {
    MediationSdk::SetDoNotSell(doNotSell);
}

void AdMaxProvider::SetConsent(bool hasUserConsent) {
    MediationSdk::SetHasUserConsent(hasUserConsent);
}

} // namespace TessorinSDK
