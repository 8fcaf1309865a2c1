/*
 * Acts out an ad network's SDK from a script: loads hand back ad objects, and those objects raise
 * their own events. Load picks the scripted queue for the format and delivers an ad or an error to
 * the callback after the scripted delay. Only app-open ads can be shown here, one at a time, with
 * a card that leads to CloseShownAppOpenAd or a click. The event methods pass through Emit, which
 * queues the raise with AdSdkCallbacks::Answer.
 */
#include "Externals/NetworkAdsSdk.h"

#include "Engine/Application.h"
#include "Externals/MediationAdCard.h"

namespace Externals {

namespace {

struct NetworkState {
    NetworkAdsSdk::Script script;
    bool initialized = false;
    int initializeCalls = 0;
    int responses = 0;
    // Holds a share of each filled ad until the state is reset, so an ad stays alive after the
    // caller lets go of it.
    std::vector<NetworkAdPtr> ads;
    std::vector<std::string> loads;
    // The app-open ad on screen, or null. While it is set, showing another one is refused.
    NetworkAdPtr shownAppOpen;
    Engine::Ref<MediationAdCard> card;
};

NetworkState& State() {
    static NetworkState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = NetworkState{}; }), true);
    (void)registered;
    return state;
}

// The answer after `frames` more hops, each a later frame or a worker thread's hand-over.
void AnswerAfter(int frames, AdSdkCallbacks::Work work) {
    // Each step queues the next with one less to go, and the last queues the work itself. A delay
    // of 0 or less takes one answer, and a delay of 2 takes three.
    if (frames <= 0) {
        AdSdkCallbacks::Answer(std::move(work));
        return;
    }
    // The lambda is mutable because it moves the work on to the next step; a const capture could
    // only be copied.
    AdSdkCallbacks::Answer([frames, work = std::move(work)]() mutable { AnswerAfter(frames - 1, std::move(work)); });
}

void Load(NetworkFullScreenAd::Format format, const std::string& unit, NetworkLoadCallback callback) {
    auto& s = State();
    using Format = NetworkFullScreenAd::Format;
    // Interstitial is the starting choice, and the branches below switch queue and prefix
    // together. A load of unit "u1" for a rewarded ad is noted as "rewarded:u1".
    std::deque<NetworkAdsSdk::LoadAnswer>* queue = &s.script.interstitialLoads;
    std::string kind = "interstitial:";
    if (format == Format::Rewarded) {
        queue = &s.script.rewardedLoads;
        kind = "rewarded:";
    } else if (format == Format::AppOpen) {
        queue = &s.script.appOpenLoads;
        kind = "app_open:";
    }
    s.loads.push_back(kind + unit);
    // An empty queue leaves this at the default LoadAnswer, so the defaults of that type decide
    // what an unscripted load does.
    NetworkAdsSdk::LoadAnswer answer;
    if (!queue->empty()) {
        answer = queue->front();
        queue->pop_front();
    }
    if (answer.never) return;
    if (!answer.fills) {
        // With withoutError set, the callback gets neither an ad nor an error, so it has to check
        // both.
        std::optional<NetworkAdError> error;
        if (!answer.withoutError) error = answer.error;
        AnswerAfter(answer.delayFrames, [callback = std::move(callback), error] {
            if (callback) callback(nullptr, error);
        });
        return;
    }
    NetworkResponseInfo response{answer.responseId, answer.adSourceName};
    // Numbered only when the script gives no identifier, so the first such ad gets
    // "local-response-1".
    if (response.ResponseId.empty()) response.ResponseId = "local-response-" + std::to_string(++s.responses);
    auto ad = std::make_shared<NetworkFullScreenAd>(format, unit, std::move(response));
    // Added at once, so LoadedAds lists the ad even before the delayed callback has received it.
    s.ads.push_back(ad);
    AnswerAfter(answer.delayFrames, [callback = std::move(callback), ad] {
        if (callback) callback(ad, std::nullopt);
    });
}

} // namespace

// Queues one raise on this ad. The ad must be owned by a shared pointer; without an owner the lock
// gives null and nothing is raised.
template <class F> void NetworkFullScreenAd::Emit(F raise) {
    // The ad object outlives the answer even when the program lets go of it.
    auto self = weak_from_this().lock();
    AdSdkCallbacks::Answer([self, raise = std::move(raise)] {
        if (self) raise(*self);
    });
}

std::string PrecisionName(NetworkAdPrecision precision) {
    switch (precision) {
    case NetworkAdPrecision::Estimated:
        return "Estimated";
    case NetworkAdPrecision::PublisherProvided:
        return "PublisherProvided";
    case NetworkAdPrecision::Precise:
        return "Precise";
    case NetworkAdPrecision::Unknown:
        break;
    }
    return "Unknown";
}

void NetworkFullScreenAd::Destroy() {
    _destroyed = true;
}

// Either reports a failure event or takes the shown slot, creates the card and reports the
// opening. It returns before the handlers have been told through the queued answer.
void NetworkFullScreenAd::Show() {
    auto& s = State();
    const auto& answer = s.script.appOpenShow;
    if (_format != Format::AppOpen || !CanShowAd() || s.shownAppOpen || answer.fails) {
        // The scripted error is used only when no rule is broken. The checks run from the most
        // basic on, so a rewarded ad gets code 2 even if it was already shown.
        NetworkAdError error = answer.error;
        if (_format != Format::AppOpen) error = {2, "Only app-open ads are shown here."};
        else if (!CanShowAd()) error = {3, "The ad was already shown or destroyed."};
        else if (s.shownAppOpen) error = {4, "Another app-open ad is showing."};
        FailToOpen(error);
        return;
    }
    _shown = true;
    // This shared reference keeps the ad alive while it is on screen, and CloseShownAppOpenAd
    // releases it.
    s.shownAppOpen = shared_from_this();
    // neverCloses comes first, then the script's choice; without one the card closes by itself
    // only in a headless run.
    const bool closes = !answer.neverCloses && answer.closesAfterCountdown.value_or(Engine::Application::IsHeadless());
    s.card = MediationAdCard::CreateCard(
        "App open ad", _unit, "", answer.countdownSeconds, closes, [] { NetworkAdsSdk::CloseShownAppOpenAd(); },
        nullptr, [self = weak_from_this()] {
            if (auto ad = self.lock()) ad->Click();
        });
    // One answer, so the three come in this order even from a worker thread.
    Emit([paid = answer.paid](NetworkFullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Raise("OnAdFullScreenContentOpened");
        ad.OnAdImpressionRecorded.Raise("OnAdImpressionRecorded");
        if (paid) ad.OnAdPaid.Raise("OnAdPaid", *paid);
    });
}

void NetworkFullScreenAd::Pay(NetworkAdValue value) {
    Emit([value](NetworkFullScreenAd& ad) { ad.OnAdPaid.Raise("OnAdPaid", value); });
}

void NetworkFullScreenAd::RecordImpression() {
    Emit([](NetworkFullScreenAd& ad) { ad.OnAdImpressionRecorded.Raise("OnAdImpressionRecorded"); });
}

void NetworkFullScreenAd::Click() {
    Emit([](NetworkFullScreenAd& ad) { ad.OnAdClicked.Raise("OnAdClicked"); });
}

void NetworkFullScreenAd::Open() {
    // Marked at once, while the event follows through the queue.
    _shown = true;
    Emit(
        [](NetworkFullScreenAd& ad) { ad.OnAdFullScreenContentOpened.Raise("OnAdFullScreenContentOpened"); });
}

void NetworkFullScreenAd::Close() {
    _shown = true;
    Emit(
        [](NetworkFullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Raise("OnAdFullScreenContentClosed"); });
}

// Leaves the shown mark as it was, so a refusal does not use up the ad.
void NetworkFullScreenAd::FailToOpen(NetworkAdError error) {
    Emit([error](NetworkFullScreenAd& ad) {
        ad.OnAdFullScreenContentFailed.Raise("OnAdFullScreenContentFailed", error);
    });
}

// The call is counted even when the script never answers. The flag is set before the callback, so
// code inside it sees IsInitialized as true.
void NetworkAdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    auto& s = State();
    ++s.initializeCalls;
    if (s.script.initNeverAnswers) return;
    AdSdkCallbacks::Answer([onComplete = std::move(onComplete)] {
        State().initialized = true;
        if (onComplete) onComplete(InitializationStatus{});
    });
}

bool NetworkAdsSdk::IsInitialized() {
    return State().initialized;
}

// The request has no effect on the answer, which comes from the script alone.
void NetworkAdsSdk::LoadInterstitial(const std::string& unit, const NetworkAdRequest&,
                                     NetworkLoadCallback callback) {
    Load(NetworkFullScreenAd::Format::Interstitial, unit, std::move(callback));
}

void NetworkAdsSdk::LoadRewarded(const std::string& unit, const NetworkAdRequest&,
                                 NetworkLoadCallback callback) {
    Load(NetworkFullScreenAd::Format::Rewarded, unit, std::move(callback));
}

void NetworkAdsSdk::LoadAppOpen(const std::string& unit, const NetworkAdRequest&, NetworkLoadCallback callback) {
    Load(NetworkFullScreenAd::Format::AppOpen, unit, std::move(callback));
}

NetworkAdPtr NetworkAdsSdk::ShownAppOpenAd() {
    return State().shownAppOpen;
}

void NetworkAdsSdk::CloseShownAppOpenAd() {
    auto& s = State();
    // The ad is moved into a local and the slot cleared before Close queues its event, so a
    // handler of the closed event can show another ad. With no ad shown, only the card is cleaned
    // up.
    auto ad = std::move(s.shownAppOpen);
    s.shownAppOpen = nullptr;
    MediationAdCard::DestroyCard(s.card.Get());
    s.card = nullptr;
    if (ad) ad->Close();
}

void NetworkAdsSdk::SetScript(Script script) {
    State().script = std::move(script);
}

NetworkAdsSdk::Script& NetworkAdsSdk::CurrentScript() {
    return State().script;
}

int NetworkAdsSdk::InitializeCount() {
    return State().initializeCalls;
}

std::vector<NetworkAdPtr> NetworkAdsSdk::LoadedAds() {
    return State().ads;
}

std::vector<std::string> NetworkAdsSdk::Loads() {
    return State().loads;
}

void NetworkAdsSdk::Reset() {
    // Has to come before the assignment, which drops the reference to the card.
    MediationAdCard::DestroyCard(State().card.Get());
    State() = NetworkState{};
}

} // namespace Externals
