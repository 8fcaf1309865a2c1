/*
 * Keeps one interstitial and one rewarded ad loaded through the network SDK and logs what happens
 * to them. Initialize stores the settings and starts the SDK; its completion callback marks the
 * provider ready and requests both ads. Closing an ad requests its successor, so each format runs
 * in a loop of load, register handlers, close and load again. Callbacks that touch the provider
 * first check the shared _alive flag, because the SDK may answer after the provider is gone.
 */
#include "ads/AdAdmobProvider.h"

#include <exception>

#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "ads/AdSdkThreading.h"

namespace TessorinSDK {

namespace {

using Externals::NetworkAdError;
using Externals::NetworkAdPtr;
using Externals::NetworkAdsSdk;

// Answers false as well as logging, so a caller that waits for a result still gets one; operations
// without a callback pass nullptr and only log.
void NotImplemented(const char* operation, const std::function<void(bool)>& onResult) {
    Engine::Debug::LogError(std::string("[AdAdmobProvider] ") + operation + " is not implemented");
    if (onResult) onResult(false);
}

} // namespace

void AdAdmobProvider::Initialize(std::shared_ptr<const AdSettings> settings, AllowPredicate isAllowed,
                                 Engine::Behaviour* runner, std::shared_ptr<UIGameEvent> uiEvent) {
    // The dispatcher goes in before the SDK is started, so it is in place before the first SDK
    // callback.
    InstallAdSdkDispatcher();
    // Null settings become a default AdSettings, which is why the identifier reads below need no
    // null check.
    _settings = settings ? std::move(settings) : std::make_shared<AdSettings>();
    // An empty predicate is not taken over, so the IsAllowed already held by the provider stays in
    // force and IsAdReady keeps calling that one.
    if (isAllowed) IsAllowed = std::move(isAllowed);
    _runner = runner;
    _uiEvent = std::move(uiEvent);
    // The identifiers have to be copied before the SDK starts: its completion callback leads to
    // LoadAds, which requests ads with these strings.
    _bannerIdentifier = _settings->bannerIdentifier;
    _interstitialIdentifier = _settings->interIdentifier;
    _rewardedIdentifier = _settings->rewardedIdentifier;
    std::weak_ptr<bool> alive = _alive;
    NetworkAdsSdk::Initialize([this, alive](const NetworkAdsSdk::InitializationStatus&) {
        if (auto live = alive.lock(); live && *live) OnInitializationComplete();
    });
}

// The flag is set first because LoadAds returns at once without it. Listeners are told last, and
// an exception from one is logged here and does not reach the SDK; the provider stays initialised
// and the requests stay under way.
void AdAdmobProvider::OnInitializationComplete() {
    _isInitialized = true;
    LoadAds();
    try {
        if (OnInitialized) OnInitialized(true);
    } catch (...) {
        Engine::Debug::LogError("[AdAdmobProvider] OnInitialized failed: " + Engine::ExceptionMessage(std::current_exception()));
    }
}

void AdAdmobProvider::LoadAds() {
    if (!_isInitialized) return;
    LoadInterstitialAd();
    LoadRewardedAd();
}

// Drops the held ad before asking for a new one, so IsAdReady answers false until the request
// succeeds. After a failed load the slot stays empty, and nothing in the callback asks again.
void AdAdmobProvider::LoadInterstitialAd() {
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd = nullptr;
    }
    std::weak_ptr<bool> alive = _alive;
    NetworkAdsSdk::LoadInterstitial(
        _interstitialIdentifier, {}, [this, alive](NetworkAdPtr ad, std::optional<NetworkAdError> error) {
            // Two checks: the lock fails once the provider's members are gone, and the flag is
            // already false while its destructor is still running. Without them the captured this
            // could dangle.
            auto live = alive.lock();
            if (!live || !*live) return;
            // A missing ad and a reported error each count as failure, so an ad that arrives
            // together with an error is not kept. Without an error object the log line ends after
            // the colon.
            if (!ad || error) {
                Engine::Debug::LogError("Interstitial ad failed to load: " +
                                        (error ? error->GetMessage() : ""));
                return;
            }
            Engine::Debug::Log("Interstitial ad loaded");
            interstitialAd = ad;
            try {
                RegisterEventHandlers(ad, true);
            } catch (...) {
                // An ad whose events cannot be heard is not kept: as a failed load.
                interstitialAd = nullptr;
                Engine::Debug::LogError("Interstitial ad failed to load: " + Engine::ExceptionMessage(std::current_exception()));
            }
        });
}

// The rewarded twin of LoadInterstitialAd, with its own slot and identifier, so a failure in one
// format leaves the other's ad untouched.
void AdAdmobProvider::LoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd = nullptr;
    }
    std::weak_ptr<bool> alive = _alive;
    NetworkAdsSdk::LoadRewarded(
        _rewardedIdentifier, {}, [this, alive](NetworkAdPtr ad, std::optional<NetworkAdError> error) {
            auto live = alive.lock();
            if (!live || !*live) return;
            if (!ad || error) {
                Engine::Debug::LogError("Rewarded ad failed to load: " + (error ? error->GetMessage() : ""));
                return;
            }
            Engine::Debug::Log("Rewarded ad loaded");
            rewardedAd = ad;
            try {
                RegisterEventHandlers(ad, false);
            } catch (...) {
                // An ad whose events cannot be heard is not kept: as a failed load.
                rewardedAd = nullptr;
                Engine::Debug::LogError("Rewarded ad failed to load: " + Engine::ExceptionMessage(std::current_exception()));
            }
        });
}

// Attaches the handlers to one ad object, so it has to run again for each newly loaded ad. The
// interstitial flag picks both the name in the log and the loader that runs on close.
void AdAdmobProvider::RegisterEventHandlers(const NetworkAdPtr& ad, bool interstitial) {
    const std::string name = interstitial ? "Interstitial" : "Rewarded";
    std::weak_ptr<bool> alive = _alive;
    ad->OnAdPaid.Add([name](const Externals::NetworkAdValue& value) {
        Engine::Debug::Log(name + " ad paid: " + std::to_string(value.Value) + " " + value.CurrencyCode);
    });
    ad->OnAdImpressionRecorded.Add([name] { Engine::Debug::Log(name + " ad recorded an impression"); });
    ad->OnAdClicked.Add([name] { Engine::Debug::Log(name + " ad was clicked"); });
    ad->OnAdFullScreenContentOpened.Add(
        [name] { Engine::Debug::Log(name + " ad full screen content opened"); });
    // Closing is what refills the slot: the loader destroys the ad just shown and requests the
    // next one. The log line comes before the liveness check because it uses only the captured
    // name, not the provider.
    ad->OnAdFullScreenContentClosed.Add([this, alive, name, interstitial] {
        Engine::Debug::Log(name + " ad full screen content closed");
        auto live = alive.lock();
        if (!live || !*live) return;
        if (interstitial) {
            LoadInterstitialAd();
        } else {
            LoadRewardedAd();
        }
    });
    ad->OnAdFullScreenContentFailed.Add([name](const NetworkAdError& error) {
        Engine::Debug::LogError(name + " ad failed to open: " + error.GetMessage());
    });
}

// A full-screen ad is ready when the predicate allows its type, an ad is held and the SDK says it
// can still be shown, tested in that order. For a banner the permission alone decides, as no
// banner object is held here.
bool AdAdmobProvider::IsAdReady(AdType adType) {
    switch (adType) {
    case AdType::Interstitial:
        return IsAllowed(AdType::Interstitial) && interstitialAd && interstitialAd->CanShowAd();
    case AdType::Rewarded:
        return IsAllowed(AdType::Rewarded) && rewardedAd && rewardedAd->CanShowAd();
    case AdType::Banner:
        return IsAllowed(AdType::Banner);
    default:
        return false;
    }
}

// Routes by type to the matching show method. The unit id is not forwarded for an interstitial,
// and placement and break timing are forwarded for that type only.
void AdAdmobProvider::ShowAd(AdType adType, const std::string& adUnitId, const std::string& placement,
                             float adBreakTime, int adbreakCounter, std::function<void(bool)> onComplete) {
    switch (adType) {
    case AdType::Interstitial:
        ShowInterstitial(std::move(onComplete), placement, adBreakTime, adbreakCounter);
        return;
    case AdType::Rewarded:
        ShowRewarded(adUnitId, std::move(onComplete));
        return;
    case AdType::Banner:
        ShowBanner(adUnitId, std::move(onComplete));
        return;
    default:
        return;
    }
}

void AdAdmobProvider::ShowInterstitial(std::function<void(bool)> onResult, const std::string&, float, int) {
    NotImplemented("ShowInterstitial", onResult);
}

void AdAdmobProvider::ShowRewarded(const std::string&, std::function<void(bool)> onResult) {
    NotImplemented("ShowRewarded", onResult);
}

void AdAdmobProvider::ShowBanner(const std::string&, std::function<void(bool)> onResult) {
    NotImplemented("ShowBanner", onResult);
}

void AdAdmobProvider::HideBanner(const std::string&) {
    NotImplemented("HideBanner", nullptr);
}

void AdAdmobProvider::LoadInterstitial(const std::string&, std::function<void(bool)> onResult) {
    NotImplemented("LoadInterstitial", onResult);
}

void AdAdmobProvider::LoadRewarded(const std::string&, std::function<void(bool)> onResult) {
    NotImplemented("LoadRewarded", onResult);
}

void AdAdmobProvider::LoadBanner(const std::string&, std::function<void(bool)> onResult) {
    NotImplemented("LoadBanner", onResult);
}

std::string AdAdmobProvider::BuildImpressionId(const AdInfo&) {
    NotImplemented("BuildImpressionId", nullptr);
    return {};
}

void AdAdmobProvider::OnAdPostImpression(const std::string&, const AdInfo&) {
    NotImplemented("OnAdPostImpression", nullptr);
}

AdImpressionStats AdAdmobProvider::GetImpressionStats(const AdInfo&) {
    NotImplemented("GetImpressionStats", nullptr);
    return AdImpressionStats(0, "", 0);
}

} // namespace TessorinSDK
