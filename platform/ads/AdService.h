#pragma once

#include <limits>
#include <memory>
#include <string>

#include "Engine/Serialization.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdSettings.h"
#include "ads/AdType.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

// The SDK's ad service: its networks manager answers every ad question.
class AdService : public TNService {
public:
    using AdImpressionStats = TessorinSDK::AdImpressionStats;
    using AdType = TessorinSDK::AdType;

    AdService() { serviceName = "AdService"; }

    AdSettings _settings;
    AdSettings _default_settings;
    // Made by Initialize when none was given.
    std::shared_ptr<TessorinSDK::AdNetworksManager> _adNetworksManager;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // The live settings.
    AdSettings* Settings() { return &_settings; }

    // Null until the service has initialized.
    TessorinSDK::AdNetworksManager* AdNetworksManager() const { return _adNetworksManager.get(); }

    // The manager's allow-checkers for every ad type; nothing before the service has initialized.
    void AddAdsAllowChecker(TessorinSDK::AdNetworksManager::AllowChecker checker);
    void RemoveAdsAllowChecker(const TessorinSDK::AdNetworksManager::AllowChecker& checker);
    bool IsAdsAllowed(AdType adType);

    // The banner's height in screen pixels, shown or not.
    virtual float GetBannerHeight();
    virtual bool IsRewardedReady();
    // The manager's answers: a rewarded video is loaded; a standard interstitial may show.
    virtual bool RewardedVideoLoaded();
    virtual bool IsInterstitialReady();
    // An ad was displayed now: restarts the pacing clock of every ad test.
    virtual void OnAdsWatch();
    // Real time of the last ad display; minus infinity before the first.
    float LastAdWatchTime() const { return _lastAdWatchTime; }

private:
    float _lastAdWatchTime = -std::numeric_limits<float>::infinity();
};

} // namespace TessorinSDK
