#include "ads/AdService.h"

#include "Engine/Time.h"
#include "ads/AdDelivery.h"
#include "core/root/ServiceSettings.h"

namespace TessorinSDK {

void AdService::Initialize() {
    if (!_adNetworksManager) _adNetworksManager = std::make_shared<TessorinSDK::AdNetworksManager>();
    // The delivery layer goes on with its own start-up; the service counts as initialized at once.
    if (auto* object = serviceObject.Get())
        if (auto* delivery = object->GetComponent<Ads::AdDelivery>())
            delivery->Initialize(_settings, _adNetworksManager.get());
    OnInitializationSuccess();
}

void AdService::UpdateFromRemoteConfig(const std::string& jsonData) {
    ApplyRemoteSettings(_default_settings, _settings, jsonData,
                        "No Remote Config data for AdService, using defaults",
                        "Failed to update ADSettings settings from Remote Config: ");
}

void AdService::DeclareFields(Engine::FieldRegistry& fields) {
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings);
}

void AdService::AddAdsAllowChecker(TessorinSDK::AdNetworksManager::AllowChecker checker) {
    if (_adNetworksManager) _adNetworksManager->AddAdsAllowChecker(std::move(checker));
}

void AdService::RemoveAdsAllowChecker(const TessorinSDK::AdNetworksManager::AllowChecker& checker) {
    if (_adNetworksManager) _adNetworksManager->RemoveAdsAllowChecker(checker);
}

bool AdService::IsAdsAllowed(AdType adType) {
    return !_adNetworksManager || _adNetworksManager->IsAdsAllowed(adType);
}

float AdService::GetBannerHeight() {
    // No mediation SDK reports an adaptive banner size yet.
    return 0.0f;
}

bool AdService::IsRewardedReady() {
    return _adNetworksManager && _adNetworksManager->IsCanShowRewarded();
}

bool AdService::RewardedVideoLoaded() {
    return _adNetworksManager && _adNetworksManager->RewardedVideoLoaded();
}

bool AdService::IsInterstitialReady() {
    return _adNetworksManager && _adNetworksManager->IsCanShowInterstitial(InterNames::STANDARD);
}

void AdService::OnAdsWatch() {
    _lastAdWatchTime = Engine::Time::RealtimeSinceStartup();
}

} // namespace TessorinSDK
