/*
 * Turns mediation events into counter increments and a shared timestamp. The constructor hooks a
 * handler to each event of interest; the handler passes its work to OnMain, which runs it at once
 * or queues it for the main thread, where Get finds or makes the counters by key. The timestamp
 * and the start-of-showing events are static and shared by all instances, while the counters
 * belong to one object. Init gives the timestamp its first value, and Dispose detaches the
 * handlers.
 */
#include "ads/AdsCounters.h"

#include <atomic>
#include <chrono>

#include "Engine/Application.h"
#include "Engine/Time.h"
#include "Externals/MediationSdk.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"

namespace TessorinSDK::Ads {

namespace {

using namespace std::chrono;

// Process-wide: they outlive every counters object.
struct Statics {
    // Nanoseconds of the UTC time of the last displayed ad since 1970.
    std::atomic<Engine::Clock::TimePoint::rep> timeAdsDisplayed{0};
    std::atomic<bool> isInitied{false};
    Engine::Event<> onStartShowingBanner;
    Engine::Event<> onStartShowingInter;
    Engine::Event<> onStartShowingRewarded;
    Engine::Event<AdUnitType> onStartShowing;
};

Statics& State() {
    static Statics statics;
    // The comma expression makes the registration part of a static's initialization, so it happens
    // once, however often State is called. The reset also clears isInitied, which lets the next
    // Init set the start time again.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        statics.timeAdsDisplayed = 0;
                                        statics.isInitied = false;
                                        statics.onStartShowingBanner.Clear();
                                        statics.onStartShowingInter.Clear();
                                        statics.onStartShowingRewarded.Clear();
                                        statics.onStartShowing.Clear();
                                    }),
                                    true);
    (void)registered;
    return statics;
}

Engine::Clock::TimePoint UtcNow() {
    return Engine::Clock::Current().UtcNow();
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

} // namespace

AdsCounters::AdsCounters() : _self(std::make_shared<AdsCounters*>(this)) {
    SubscribeToMaxAdsEvents();
}

void AdsCounters::SubscribeToMaxAdsEvents() {
    using Externals::MediationSdk;
    using Unit = const std::string&;
    using Info = const Externals::MediationAdInfoPtr&;
    // An event without ad info yields an empty placement, which the interstitial handlers leave
    // uncounted.
    auto placement = [](Info info) { return info ? info->Placement : std::string(); };
    auto add = [this](auto& event, auto handler) {
        const int token = event.Add(std::move(handler));
        // Keeps a reference to the event, which must outlive this object. The handlers hold a bare
        // this, so these removals have to run before the object is gone.
        _unsubscribe.push_back([&event, token] { event.Remove(token); });
    };
    auto& banner = MediationSdk::Banner();
    auto& inter = MediationSdk::Interstitial();
    auto& rewarded = MediationSdk::Rewarded();
    add(banner.OnAdClickedEvent, [this](Unit u, Info) { OnBannerClicked(u); });
    add(banner.OnAdRevenuePaidEvent, [this](Unit u, Info) { OnBannerRevenuePaid(u); });
    add(inter.OnAdDisplayedEvent,
        [this, placement](Unit u, Info i) { OnInterstitialDisplayed(u, placement(i)); });
    add(inter.OnAdClickedEvent,
        [this, placement](Unit u, Info i) { OnInterstitialClicked(u, placement(i)); });
    add(inter.OnAdHiddenEvent, [this](Unit u, Info) { OnInterstitialHidden(u); });
    add(rewarded.OnAdDisplayedEvent, [this](Unit u, Info) { OnRewardedDisplayed(u); });
    add(rewarded.OnAdClickedEvent, [this](Unit u, Info) { OnRewardedClicked(u); });
    add(rewarded.OnAdHiddenEvent, [this](Unit u, Info) { OnRewardedHidden(u); });
    add(rewarded.OnAdReceivedRewardEvent,
        [this](Unit u, const Externals::MediationReward&, Info) { OnRewardedRewardReceived(u); });
}

AdsCounters::~AdsCounters() {
    Dispose();
}

void AdsCounters::Init() {
    Statics& statics = State();
    if (statics.isInitied.exchange(true)) return;
    const auto sinceStart = duration_cast<Engine::Clock::TimePoint::duration>(
        duration<double>(Engine::Time::RealtimeSinceStartupAsDouble()));
    // Started 12 seconds ago, the app gets a timestamp 12 seconds back, and
    // SecondsSinceLastAdsDisplayed returns about 12.
    SetTimeAdsDisplayed(UtcNow() - sinceStart);
}

void AdsCounters::SetAdsDisplayed() {
    SetTimeAdsDisplayed(UtcNow());
}

Engine::Clock::TimePoint AdsCounters::TimeAdsDisplayed() {
    return Engine::Clock::TimePoint{Engine::Clock::TimePoint::duration{State().timeAdsDisplayed.load()}};
}

void AdsCounters::SetTimeAdsDisplayed(Engine::Clock::TimePoint utc) {
    State().timeAdsDisplayed = utc.time_since_epoch().count();
}

// While the timestamp is still zero, this counts from 1970, so an ad seems to be ages ago.
float AdsCounters::SecondsSinceLastAdsDisplayed() {
    return duration<float>(UtcNow() - TimeAdsDisplayed()).count();
}

// Listeners of the general event run before those of the single format; none reaches neither.
void AdsCounters::CallOnShowingStart(AdUnitType adType) {
    if (adType == AdUnitType::none) return;
    Statics& statics = State();
    statics.onStartShowing.Invoke(adType);
    switch (adType) {
    case AdUnitType::banner:
        statics.onStartShowingBanner.Invoke();
        break;
    case AdUnitType::interstitial:
        statics.onStartShowingInter.Invoke();
        break;
    case AdUnitType::rewarded_video:
        statics.onStartShowingRewarded.Invoke();
        break;
    case AdUnitType::none:
        break;
    }
}

Engine::Event<>& AdsCounters::OnStartShowingBanner() {
    return State().onStartShowingBanner;
}
Engine::Event<>& AdsCounters::OnStartShowingInter() {
    return State().onStartShowingInter;
}
Engine::Event<>& AdsCounters::OnStartShowingRewarded() {
    return State().onStartShowingRewarded;
}
Engine::Event<AdUnitType>& AdsCounters::OnStartShowing() {
    return State().onStartShowing;
}

// These texts are part of the stored keys, as in "c__ad_STANDARD_show": changing one makes its
// counters start again from zero.
const char* AdsCounters::NameOf(InterNames name) {
    switch (name) {
    case InterNames::EARLY:
        return "EARLY";
    case InterNames::STANDARD:
        return "STANDARD";
    case InterNames::MIDGAME:
        return "MIDGAME";
    case InterNames::OTHER:
        break;
    }
    return "OTHER";
}

AdsCounter& AdsCounters::Get(const std::string& customIdentifier) {
    return GetByKey("c__" + customIdentifier);
}

AdsCounter& AdsCounters::Get(const std::string& id, const std::string& name) {
    return GetByKey("c__" + id + "_" + name);
}

AdsCounter& AdsCounters::Get(InterNames name, const std::string& actionName) {
    return GetByKey(std::string("c__ad_") + NameOf(name) + "_" + actionName);
}

// The map has no lock, so calls belong on the main thread. The returned reference stays valid as
// long as this object, since counters are never erased.
AdsCounter& AdsCounters::GetByKey(const std::string& key) {
    auto found = _counters.find(key);
    if (found == _counters.end()) found = _counters.emplace(key, std::make_unique<AdsCounter>(key)).first;
    return *found->second;
}

// Asking creates the counter if needed. The session value starts at 0 in each new object, so shows
// from earlier runs, kept in the total, don't count here.
bool AdsCounters::IsInterstitialAlreadyShownInSession() {
    return Get(KEY_INTER_SHOW).ValueSession() > 0;
}

bool AdsCounters::IsRewardedAlreadyShownInSession() {
    return Get(KEY_REW_SHOW).ValueSession() > 0;
}

bool AdsCounters::IsAdsAlreadyShownInSession() {
    return IsInterstitialAlreadyShownInSession() || IsRewardedAlreadyShownInSession();
}

// Reaches only counters already made; one made later runs its reset checks in its constructor.
void AdsCounters::OnPause(bool pause) {
    for (auto& [key, counter] : _counters)
        counter->OnPause(pause);
}

void AdsCounters::Dispose() {
    _subscribed = false;
    for (auto& unsubscribe : _unsubscribe)
        unsubscribe();
    _unsubscribe.clear();
}

// Callers capture their texts by value, because a queued count runs after the event's arguments
// are gone.
template <class F> void AdsCounters::OnMain(F count) {
    if (Engine::IsMainThread()) {
        if (_subscribed) count(*this);
        return;
    }
    EngineMainThreadDispatcher::EnqueueStatic([weak = std::weak_ptr<AdsCounters*>(_self), count]() mutable {
        // The lock keeps the small pointer cell alive, not the counters themselves. Destroying
        // this object on the main thread is what stops it from vanishing between this check and
        // the count.
        auto self = weak.lock();
        if (self && (*self)->_subscribed) count(**self);
    });
}

void AdsCounters::OnBannerClicked(const std::string& adUnitId) {
    OnMain([adUnitId](AdsCounters& c) {
        c.Get(adUnitId, KEY_CLICK).Add();
        c.Get(KEY_BANNER_CLICK).Add();
    });
}

void AdsCounters::OnBannerRevenuePaid(const std::string& adUnitId) {
    OnMain([adUnitId](AdsCounters& c) {
        c.Get(adUnitId, KEY_PAID).Add();
        c.Get(KEY_BANNER_REVENUE).Add();
    });
}

// One display raises up to four counters: unit, format, the name set through SetLastInterData, and
// the placement if not blank. That name is read when the count runs, so it must be set before the
// ad shows.
void AdsCounters::OnInterstitialDisplayed(const std::string& adUnitId, const std::string& placement) {
    OnMain([adUnitId, placement](AdsCounters& c) {
        c.Get(adUnitId, KEY_SHOW).Add();
        c.Get(KEY_INTER_SHOW).Add();
        c.Get(c.lastShowInterName, KEY_SHOW).Add();
        if (!IsBlank(placement)) c.Get(placement, KEY_SHOW).Add();
        SetAdsDisplayed();
    });
}

void AdsCounters::OnInterstitialClicked(const std::string& adUnitId, const std::string& placement) {
    OnMain([adUnitId, placement](AdsCounters& c) {
        c.Get(adUnitId, KEY_CLICK).Add();
        c.Get(KEY_INTER_CLICK).Add();
        c.Get(c.lastShowInterName, KEY_CLICK).Add();
        if (!IsBlank(placement)) c.Get(placement, KEY_CLICK).Add();
    });
}

// Moves the timestamp on to the closing: an ad displayed at second 100 and closed at 130 leaves
// the elapsed time running from 130.
void AdsCounters::OnInterstitialHidden(const std::string&) {
    OnMain([](AdsCounters&) { SetAdsDisplayed(); });
}

void AdsCounters::OnRewardedDisplayed(const std::string& adUnitId) {
    OnMain([adUnitId](AdsCounters& c) {
        c.Get(adUnitId, KEY_SHOW).Add();
        c.Get(KEY_REW_SHOW).Add();
        SetAdsDisplayed();
    });
}

void AdsCounters::OnRewardedClicked(const std::string& adUnitId) {
    OnMain([adUnitId](AdsCounters& c) {
        c.Get(adUnitId, KEY_CLICK).Add();
        c.Get(KEY_REW_CLICK).Add();
    });
}

void AdsCounters::OnRewardedHidden(const std::string&) {
    OnMain([](AdsCounters&) { SetAdsDisplayed(); });
}

// Counts the reward per unit only, with no format-wide counter, and refreshes the timestamp as a
// display does.
void AdsCounters::OnRewardedRewardReceived(const std::string& adUnitId) {
    OnMain([adUnitId](AdsCounters& c) {
        c.Get(adUnitId, KEY_REWARD).Add();
        SetAdsDisplayed();
    });
}

} // namespace TessorinSDK::Ads
