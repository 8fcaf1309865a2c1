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

} // namespace TessorinSDK
