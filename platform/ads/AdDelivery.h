#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "ads/AdSettings.h"

namespace TessorinSDK {
class AdMaxProvider;
class AdNetworksManager;
class UIGameEvent;
} // namespace TessorinSDK

namespace TessorinSDK::Ads {

class AdsCounters;
class AdsLoaderAmazon;
class Banner;
class OnResumeAds;
class RemoteAdUnitsInitializer;
class RewardedVideo;

// The ad delivery layer on the ad service's object: the counters, the unit ids, the mediation
// provider with its interstitial tiers, the banner and rewarded units and the ads on resume.
// Started by the ad service; its start-up waits without time-out for the API service, the device
// identifiers, the unit ids, consent and the mediation SDK, then builds the units.
class AdDelivery : public Engine::Behaviour {
public:
    static constexpr float kResumeDelay = 0.3f;

    AdDelivery();
    AdDelivery(const AdDelivery& other);
    ~AdDelivery() override;

    // The panel commands of the pre-ad countdown.
    std::shared_ptr<UIGameEvent> _uiEvent;

    // Once; `manager` gets the interstitial that a resume asks for.
    void Initialize(const AdSettings& settings, AdNetworksManager* manager);
    // The units exist.
    bool IsInitialised() const { return _isInitialised; }
    // Passes pause or resume to the units, the provider, the counters and the ads on resume.
    void OnPause(bool isPause);

    const AdSettings& Settings() const { return *_settings; }
    AdsCounters* Counters() const { return _adsCounters.get(); }
    AdMaxProvider* MaxProvider() const { return _adMaxProvider.get(); }
    Banner* GetBanner() const { return _banner.get(); }
    RewardedVideo* GetRewardedVideo() const { return _rewardedVideo.get(); }
    OnResumeAds* GetOnResumeAds() const { return _onResumeAds.get(); }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    Engine::Routine InitRoutine();
    Engine::Routine ResumeRoutine();

    std::shared_ptr<AdSettings> _settings = std::make_shared<AdSettings>();
    AdNetworksManager* _manager = nullptr;
    bool _isStarted = false;
    bool _isInitialised = false;
    std::unique_ptr<AdsCounters> _adsCounters;
    std::unique_ptr<AdMaxProvider> _adMaxProvider;
    std::unique_ptr<AdsLoaderAmazon> _adLoader;
    std::unique_ptr<Banner> _banner;
    std::unique_ptr<RewardedVideo> _rewardedVideo;
    std::unique_ptr<OnResumeAds> _onResumeAds;
    Engine::Coroutine _resume;
};

} // namespace TessorinSDK::Ads
