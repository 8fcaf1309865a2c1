#include "Externals/NetworkAdsSdk.h"

#include "Engine/Application.h"

namespace Externals {

namespace {

struct NetworkState {
    NetworkAdsSdk::Script script;
    bool initialized = false;
    int initializeCalls = 0;
    std::vector<NetworkAdPtr> ads;
    std::vector<std::string> loads;
};

NetworkState& State() {
    static NetworkState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = NetworkState{}; }), true);
    (void)registered;
    return state;
}

void Load(NetworkFullScreenAd::Format format, const std::string& unit, NetworkLoadCallback callback) {
    auto& s = State();
    const bool interstitial = format == NetworkFullScreenAd::Format::Interstitial;
    s.loads.push_back((interstitial ? "interstitial:" : "rewarded:") + unit);
    auto& queue = interstitial ? s.script.interstitialLoads : s.script.rewardedLoads;
    NetworkAdsSdk::LoadAnswer answer;
    if (!queue.empty()) {
        answer = queue.front();
        queue.pop_front();
    }
    if (!answer.fills) {
        std::optional<NetworkAdError> error;
        if (!answer.withoutError) error = answer.error;
        AdSdkCallbacks::Answer([callback = std::move(callback), error] {
            if (callback) callback(nullptr, error);
        });
        return;
    }
    auto ad = std::make_shared<NetworkFullScreenAd>(format, unit);
    s.ads.push_back(ad);
    AdSdkCallbacks::Answer([callback = std::move(callback), ad] {
        if (callback) callback(ad, std::nullopt);
    });
}

} // namespace

template <class F> void NetworkFullScreenAd::Emit(F raise) {
    // The ad object outlives the answer even when the program lets go of it.
    auto self = weak_from_this().lock();
    AdSdkCallbacks::Answer([self, raise = std::move(raise)] {
        if (self) raise(*self);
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
    _shown = true;
    Emit(
        [](NetworkFullScreenAd& ad) { ad.OnAdFullScreenContentOpened.Raise("OnAdFullScreenContentOpened"); });
}

void NetworkFullScreenAd::Close() {
    _shown = true;
    Emit(
        [](NetworkFullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Raise("OnAdFullScreenContentClosed"); });
}

void NetworkFullScreenAd::FailToOpen(NetworkAdError error) {
    Emit([error](NetworkFullScreenAd& ad) {
        ad.OnAdFullScreenContentFailed.Raise("OnAdFullScreenContentFailed", error);
    });
}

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

void NetworkAdsSdk::LoadInterstitial(const std::string& unit, const NetworkAdRequest&,
                                     NetworkLoadCallback callback) {
    Load(NetworkFullScreenAd::Format::Interstitial, unit, std::move(callback));
}

void NetworkAdsSdk::LoadRewarded(const std::string& unit, const NetworkAdRequest&,
                                 NetworkLoadCallback callback) {
    Load(NetworkFullScreenAd::Format::Rewarded, unit, std::move(callback));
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
    State() = NetworkState{};
}

} // namespace Externals
