#include "ads/AdNetworksManager.h"

namespace TessorinSDK {

void AdNetworksManager::IncrementShowCounter(InterNames inter) {
    ++_showCounters[inter];
}

int AdNetworksManager::ShowCounter(InterNames inter) const {
    auto found = _showCounters.find(inter);
    return found == _showCounters.end() ? 0 : found->second;
}

bool AdNetworksManager::IsCanShowInterstitial(InterNames inter) {
    return false;
}

bool AdNetworksManager::IsCanShowRewarded() {
    return false;
}

bool AdNetworksManager::RewardedVideoLoaded() {
    return false;
}

void AdNetworksManager::ShowInterstitialEarly(std::function<void()> callback) {
    if (callback) callback();
}

void AdNetworksManager::ShowInterstitialMidgame(std::function<void()> callback) {
    if (callback) callback();
}

void AdNetworksManager::ShowInterstitialStandard(std::function<void()> callback) {
    if (callback) callback();
}

void AdNetworksManager::ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement,
                                          bool withAdbreakSpinner, bool isForceSpinner) {
    if (callback) callback(false);
}

void AdNetworksManager::AddAdsAllowChecker(AllowChecker checker) {
    _isAdsAllowedGenericList.push_back(std::move(checker));
}

void AdNetworksManager::RemoveAdsAllowChecker(const AllowChecker& checker) {
    for (auto it = _isAdsAllowedGenericList.begin(); it != _isAdsAllowedGenericList.end(); ++it) {
        if (*it == checker) {
            _isAdsAllowedGenericList.erase(it);
            return;
        }
    }
}

bool AdNetworksManager::IsAdsAllowed(AdType) {
    for (const auto& checker : _isAdsAllowedGenericList) {
        if (checker && !checker()) return false;
    }
    return true;
}

} // namespace TessorinSDK
