/*
 * Keeps ads off while a caller-supplied test reports a block. It registers a predicate with the ad
 * service, and hides or shows the banner and pauses or resumes audio ads when the handler changes
 * state. The predicate runs the test on each call, so it needs no update when a block starts or
 * ends.
 */
#include "meta/FraudDetectorAdsManager.h"

#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

FraudDetectorAdsManager::FraudDetectorAdsManager(std::function<bool()> isBlockedChecker)
    : _isBlockedChecker(std::make_shared<std::function<bool()>>(std::move(isBlockedChecker))) {
    TessorinMeta* root = TessorinMeta::Instance();
    _adService = root ? root->GetService<AdService>(true) : nullptr;
    TrySubscribeToAdsAllowChecker();
}

bool FraudDetectorAdsManager::IsAdsAllowed() {
    return !(*_isBlockedChecker && (*_isBlockedChecker)());
}

// Holds the test weakly: once the manager is gone, the predicate returns true and no longer bars
// ads.
Engine::Delegate<bool()> FraudDetectorAdsManager::Veto() const {
    std::weak_ptr<std::function<bool()>> blocked = _isBlockedChecker;
    return Engine::Delegate<bool()>(this, [blocked] {
        auto live = blocked.lock();
        return !(live && *live && (*live)());
    });
}

void FraudDetectorAdsManager::TrySubscribeToAdsAllowChecker() {
    if (_isBlockerSubscribed || !_adService) return;
    // Built once and kept, so that Cleanup removes the same predicate that was added here.
    if (!_veto) _veto = AdsPredicate<>(Veto());
    _adService->AddAdsAllowChecker(_veto);
    _isBlockerSubscribed = true;
}

void FraudDetectorAdsManager::PauseAudio(bool pause) {
    TessorinMeta* root = TessorinMeta::Instance();
    AudioAds* audio = root ? root->GetMetaComponent<AudioAds>() : nullptr;
    if (!audio) return;
    if (pause)
        audio->PauseAudioAd();
    else
        audio->ResumeAudioAd();
}

void FraudDetectorAdsManager::DisableAds(bool isBlocked) {
    if (!isBlocked) return;
    if (_adService && _adService->AdNetworksManager()) _adService->AdNetworksManager()->HideBanner();
    // Registers again if Cleanup has removed the predicate; otherwise it does nothing.
    TrySubscribeToAdsAllowChecker();
    PauseAudio(true);
}

// Leaves the predicate registered, since it allows ads by itself once the block is gone.
void FraudDetectorAdsManager::EnableAds(bool isBlocked) {
    if (isBlocked) return;
    if (_adService && _adService->AdNetworksManager()) _adService->AdNetworksManager()->ShowBanner("");
    PauseAudio(false);
}

void FraudDetectorAdsManager::Cleanup(bool) {
    if (!_adService) return;
    _adService->RemoveAdsAllowChecker(_veto);
    _isBlockerSubscribed = false;
}

// Takes the shared pointer by value, so the manager outlives the waits.
Engine::Routine FraudDetectorAdsManager::CheckHideBanner(std::shared_ptr<FraudDetectorAdsManager> self) {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(BANNER_CHECK_DELAY);
    co_yield wait;
    while (true) {
        AdService* ads = self->_adService;
        auto* manager = ads ? ads->AdNetworksManager() : nullptr;
        if (manager && manager->IsInitialised()) break;
        co_yield wait;
    }
    co_yield wait;
    auto* manager = self->_adService ? self->_adService->AdNetworksManager() : nullptr;
    if (!manager) co_return;
    // Tested only now because the block may have been lifted during the waits.
    if (!self->IsAdsAllowed())
        manager->HideBanner();
    else
        manager->ShowBanner("");
}

} // namespace TessorinSDK
