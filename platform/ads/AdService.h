#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Serialization.h"
#include "Engine/Task.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdSettings.h"
#include "ads/AdType.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

// The SDK's ad service: the facade through which the game and the platform reach the ad manager
// on the service's object.
class AdService : public TNService {
public:
    using AdImpressionStats = TessorinSDK::AdImpressionStats;
    using AdType = TessorinSDK::AdType;
    using AdInfo = Externals::MediationAdInfoPtr;

    AdService() { serviceName = "AdService"; }
    // A copy has live settings of its own, never the original's.
    AdService(const AdService& other);

    // The live settings: the ad manager holds this same object, so the unit ids its start-up
    // applies are the service's too.
    std::shared_ptr<AdSettings> _settings = std::make_shared<AdSettings>();
    AdSettings _default_settings;
    // A manager given from outside wins over the one found on the service's object.
    std::shared_ptr<TessorinSDK::AdNetworksManager> _adNetworksManager;

    // Shared by every listener (the audio ads, the safe area...): each adds and removes its own.
    Engine::Event<AdType, bool> OnAdShow;
    std::function<void(AdType, const AdInfo&)> OnAdDisplayed;
    std::function<void(AdType, const AdInfo&)> OnAdClicked;
    Engine::Event<AdType, const AdInfo&> OnAdHidden;
    // The banner's height in pixels, each time the banner shows or hides; several listen.
    Engine::Event<float> OnBannerHeightChanged;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // The live settings.
    AdSettings* Settings() { return _settings.get(); }

    // Null until the service has initialized.
    TessorinSDK::AdNetworksManager* AdNetworksManager() const;
    TessorinSDK::AdNetworksManager* GetAdNetworksManager() const { return AdNetworksManager(); }

    // Completes with true once the manager's callback has run, shown or not.
    Engine::Task<bool> ShowInterstitial();
    // Without the pre-ad countdown; true exactly for a reward.
    Engine::Task<bool> ShowRewarded(const std::string& placement);
    void ShowRewarded(std::function<void(bool)> onResult);
    void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);

    // The banner's height in screen pixels, shown or not.
    virtual float GetBannerHeight();
    virtual bool IsRewardedReady();
    // False until the manager has started; else whether a rewarded video is loaded.
    virtual bool RewardedVideoLoaded();
    virtual bool IsInterstitialReady();
    bool IsAdsAllowed(AdType adType);
    bool IsAdsEnabled() const;

    void AddAdsAllowChecker(TessorinSDK::AdNetworksManager::TypedAllowChecker checker);
    void RemoveAdsAllowChecker(const TessorinSDK::AdNetworksManager::TypedAllowChecker& checker);
    void AddAdsAllowChecker(TessorinSDK::AdNetworksManager::AllowChecker checker);
    void RemoveAdsAllowChecker(const TessorinSDK::AdNetworksManager::AllowChecker& checker);
    void AddInterstitialAdsAllowChecker(TessorinSDK::AdNetworksManager::AllowChecker checker);
    void AddRewardedAdsAllowChecker(TessorinSDK::AdNetworksManager::AllowChecker checker);
    void AddBannerAdsAllowChecker(TessorinSDK::AdNetworksManager::AllowChecker checker);
    void AddAudioAdsAllowChecker(TessorinSDK::AdNetworksManager::AllowChecker checker);
    void RemoveInterstitialAdsAllowChecker(const TessorinSDK::AdNetworksManager::AllowChecker& checker);
    void RemoveRewardedAdsAllowChecker(const TessorinSDK::AdNetworksManager::AllowChecker& checker);
    void RemoveBannerAdsAllowChecker(const TessorinSDK::AdNetworksManager::AllowChecker& checker);
    void RemoveAudioAdsAllowChecker(const TessorinSDK::AdNetworksManager::AllowChecker& checker);

    // An ad was displayed now: restarts the pacing clock of every ad rule.
    virtual void OnAdsWatch();
    // Real time of the last ad display; minus infinity before the first.
    float LastAdWatchTime() const { return _lastAdWatchTime; }

private:
    Engine::Ref<TessorinSDK::AdNetworksManager> _foundManager;
    float _lastAdWatchTime = -std::numeric_limits<float>::infinity();
};

} // namespace TessorinSDK
