#pragma once

#include <functional>
#include <memory>

#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "ads/AdsAllowChecker.h"

namespace TessorinSDK {

class AdService;

// Silences every ad while the automation detector blocks the player: a veto of every ad type
// on the ad service, the banner hidden and the audio ad paused.
class FraudDetectorAdsManager {
public:
    static constexpr float BANNER_CHECK_DELAY = 0.2f;

    // The ad service is looked up once, here; only an initialized one counts.
    explicit FraudDetectorAdsManager(std::function<bool()> isBlockedChecker);

    void DisableAds(bool isBlocked);
    void EnableAds(bool isBlocked);
    void Cleanup(bool isBlocked);
    AdService* GetAdService() const { return _adService; }
    // Hides the banner again once the ad manager has started and shown it, while blocked.
    static Engine::Routine CheckHideBanner(std::shared_ptr<FraudDetectorAdsManager> self);

    // The veto registered on the ad service: ads are allowed exactly while not blocked.
    bool IsAdsAllowed();
    bool IsSubscribed() const { return _isBlockerSubscribed; }

private:
    void TrySubscribeToAdsAllowChecker();
    static void PauseAudio(bool pause);
    // Registered under this object's address; it holds the block test weakly, so a veto left
    // behind by a gate that is gone allows ads instead of calling into freed memory.
    Engine::Delegate<bool()> Veto() const;

    AdService* _adService = nullptr;
    std::shared_ptr<std::function<bool()>> _isBlockedChecker;
    // Made once, so the copy the ad manager holds can be removed again.
    AdsPredicate<> _veto;
    bool _isBlockerSubscribed = false;
};

} // namespace TessorinSDK
