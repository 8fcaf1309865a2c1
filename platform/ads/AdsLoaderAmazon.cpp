/*
 * Asks for a header bid, then loads the ad through the mediation SDK with the bid's answer or
 * error attached as a local extra parameter. Both callbacks of a bid request end in the same
 * mediation call, so the ad follows whichever way the bid turns out. Later interstitial and
 * rewarded loads skip the bid and go to mediation directly. Rewarded loads also pass a delay
 * worked out from the load events subscribed in the constructor, and a waiting load checks that
 * the loader still lives before it runs.
 */
#include "ads/AdsLoaderAmazon.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Engine/Behaviour.h"

#include "Engine/Debug.h"
#include "ads/AdSdkThreading.h"

namespace TessorinSDK::Ads {

namespace {

using Externals::MediationSdk;

// Handing the bid over is the outside SDK's call: a failure of it is logged and the ad goes on.
template <class F> void HandOver(const char* what, F handOver) {
    // Nothing thrown by handOver may leave here: the callers make their mediation call right after
    // it, and an escaping exception would skip that call.
    try {
        handOver();
    } catch (const std::exception& e) {
        AdsLoaderAmazon::Log(std::string(what) + " failed: " + e.what());
    } catch (...) {
        AdsLoaderAmazon::Log(std::string(what) + " failed");
    }
}

} // namespace

AdsLoaderAmazon::AdsLoaderAmazon(std::string amazonAppId, std::string amazonBannerSlotId,
                                 std::string amazonInterstitialSlotId, std::string amazonRewardedVideoSlotId,
                                 Engine::Behaviour* runner)
    : AmazonAppId(std::move(amazonAppId)), AmazonBannerSlotId(std::move(amazonBannerSlotId)),
      AmazonInterstitialSlotId(std::move(amazonInterstitialSlotId)),
      AmazonRewardedVideoSlotId(std::move(amazonRewardedVideoSlotId)), _runner(runner) {
    InstallAdSdkDispatcher();
    auto& rewarded = MediationSdk::Rewarded();
    // Failures are counted per unit, and a unit's first failure counts from zero because the map
    // creates missing entries. Both handlers capture this, so their ids are kept for removal in
    // the destructor.
    const int failed = rewarded.OnAdLoadFailedEvent.Add(
        [this](const std::string& unit, const Externals::MediationErrorInfo&) {
            ++_rewardedFailuresInARow[unit];
        });
    const int loaded =
        rewarded.OnAdLoadedEvent.Add([this](const std::string& unit, const Externals::MediationAdInfoPtr&) {
            _rewardedFailuresInARow[unit] = 0;
        });
    _unsubscribe.push_back([failed, loaded] {
        MediationSdk::Rewarded().OnAdLoadFailedEvent.Remove(failed);
        MediationSdk::Rewarded().OnAdLoadedEvent.Remove(loaded);
    });
    Log("Initialise");
    Externals::HeaderBiddingSdk::Initialize(AmazonAppId);
    Externals::HeaderBiddingSdk::SetTestMode(false);
    Externals::HeaderBiddingSdk::SetLogging(false);
}

// The flag falls first, so a delayed load that checks it during teardown stops; afterwards the
// weak pointer no longer locks. The event handlers must be removed because they write to this
// object's map.
AdsLoaderAmazon::~AdsLoaderAmazon() {
    *_alive = false;
    for (auto& unsubscribe : _unsubscribe)
        unsubscribe();
}

float AdsLoaderAmazon::RewardedRetryDelay(const std::string& identifier) const {
    auto found = _rewardedFailuresInARow.find(identifier);
    const int failures = found == _rewardedFailuresInARow.end() ? 0 : found->second;
    if (failures <= 0) return 0.0f;
    // The base delay is doubled failures minus one times: 4 failures give 0.8 s, 9 give 25.6 s,
    // and 10 would give 51.2 s but are cut to 30 s. Holding the exponent at 20 keeps the power
    // finite however long the run of failures gets.
    return std::min(kFirstRetryDelay * std::pow(2.0f, static_cast<float>(std::min(failures - 1, 20))),
                    kMaxRetryDelay);
}

// Static and given its arguments by value, because the caller's string and the loader itself may
// be gone when the wait ends. self may be touched only after the alive check.
Engine::Routine AdsLoaderAmazon::DelayedRewardedLoad(std::weak_ptr<bool> alive, AdsLoaderAmazon* self,
                                                     std::string identifier, float seconds) {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(seconds);
    co_yield wait;
    auto live = alive.lock();
    if (!live || !*live) co_return;
    self->LoadRewardedNow(identifier);
}

void AdsLoaderAmazon::Log(const std::string& msg) {
    Engine::Debug::Log("[LoaderAmazon]: " + msg);
}

void AdsLoaderAmazon::CreateBanner(const std::string& identifier,
                                   Externals::MediationBannerConfiguration pos) {
    Log("Create banner");
    bannerAdRequest =
        Externals::BidRequest::Banner(RemoteBannerWidth, RemoteBannerHeight, AmazonBannerSlotId, networkInfo);
    AdsLoaderMaxDefault direct;
    // Identifier, position and plain loader are captured by value, so neither callback needs this
    // loader to be alive. The extra parameter is set before the banner is created.
    bannerAdRequest->onFailure = [identifier, pos, direct](const Externals::BidError& error) mutable {
        HandOver("The bid error",
                 [&] { MediationSdk::SetBannerLocalExtraParameter(identifier, "amazon_ad_error", error); });
        direct.CreateBanner(identifier, pos);
    };
    bannerAdRequest->onSuccess = [identifier, pos, direct](const Externals::BidResponse& response) mutable {
        HandOver("The bid answer", [&] {
            MediationSdk::SetBannerLocalExtraParameter(identifier, "amazon_ad_response", response);
        });
        direct.CreateBanner(identifier, pos);
    };
    Log("LoadAd");
    // Started last, so an answer that comes at once finds both callbacks in place.
    bannerAdRequest->LoadAd();
}

void AdsLoaderAmazon::LoadInterstitial(const std::string& identifier) {
    // One flag serves all identifiers: the first call asks for the bid, whichever unit it names,
    // and later calls go straight to mediation.
    if (!isFirstLoadInter) {
        MediationSdk::LoadInterstitial(identifier);
        return;
    }
    // Cleared before the bid is answered, so a second call made meanwhile loads directly instead
    // of replacing the pending request.
    isFirstLoadInter = false;
    interstitialVideoAdRequest = Externals::BidRequest::Video(RemoteInterWidth, RemoteInterHeight,
                                                              AmazonInterstitialSlotId, networkInfo);
    interstitialVideoAdRequest->onSuccess = [identifier](const Externals::BidResponse& response) {
        HandOver("The bid answer", [&] {
            MediationSdk::SetInterstitialLocalExtraParameter(identifier, "amazon_ad_response", response);
        });
        MediationSdk::LoadInterstitial(identifier);
    };
    interstitialVideoAdRequest->onFailure = [identifier](const Externals::BidError& error) {
        HandOver("The bid error", [&] {
            MediationSdk::SetInterstitialLocalExtraParameter(identifier, "amazon_ad_error", error);
        });
        MediationSdk::LoadInterstitial(identifier);
    };
    interstitialVideoAdRequest->LoadAd();
}

void AdsLoaderAmazon::LoadRewardedAd(const std::string& identifier) {
    const float delay = RewardedRetryDelay(identifier);
    if (delay > 0.0f) {
        // Without a runner nothing can wait, so the load goes out at once despite the delay.
        if (auto* runner = _runner.Get()) {
            runner->StartCoroutine(DelayedRewardedLoad(_alive, this, identifier, delay));
            return;
        }
    }
    LoadRewardedNow(identifier);
}

void AdsLoaderAmazon::LoadRewardedNow(const std::string& identifier) {
    if (!isFirstLoadRewarded) {
        MediationSdk::LoadRewardedAd(identifier);
        return;
    }
    // The flag is spent by asking, not by success: after a failed bid the next rewarded load goes
    // to mediation without a new one.
    isFirstLoadRewarded = false;
    rewardedVideoAdRequest =
        Externals::BidRequest::Video(RemoteRewWidth, RemoteRewHeight, AmazonRewardedVideoSlotId, networkInfo);
    rewardedVideoAdRequest->onSuccess = [identifier](const Externals::BidResponse& response) {
        HandOver("The bid answer", [&] {
            MediationSdk::SetRewardedAdLocalExtraParameter(identifier, "amazon_ad_response", response);
        });
        MediationSdk::LoadRewardedAd(identifier);
    };
    rewardedVideoAdRequest->onFailure = [identifier](const Externals::BidError& error) {
        HandOver("The bid error", [&] {
            MediationSdk::SetRewardedAdLocalExtraParameter(identifier, "amazon_ad_error", error);
        });
        MediationSdk::LoadRewardedAd(identifier);
    };
    rewardedVideoAdRequest->LoadAd();
}

} // namespace TessorinSDK::Ads
