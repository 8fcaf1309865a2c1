#pragma once

#include <memory>

#include "ads/AdType.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/core/SingletonMonoless.h"

namespace FelsorSDK::TessoMeta {

class CoinBoosterPopup;
class CoinBoosterConfirmationPopup;
class NotificationsPopup;
class TessoMetaContainer;
class BalanceHandler;
class CelebrationHandler;

// The kit booster's host: made once at start-up; with "coin_booster_enabled" on it owns the
// handler, loads the popups on first use, ends expired boosts and vetoes ads while a popup shows.
class TessoMeta : public SingletonMonoless<TessoMeta> {
public:
    static constexpr const char* kEnabledKey = "coin_booster_enabled";
    static constexpr float DELAY_TO_POPUP = 30.0f;

    // True when the host exists and the booster is switched on.
    static bool KitEnabled();

    bool IsEnabled() const { return _isEnabled; }
    // Each loads its popup on first use; none while the booster is off.
    CoinBoosterPopup* GetCoinBoosterPopup();
    CoinBoosterConfirmationPopup* GetCoinBoosterConfirmationPopup();
    NotificationsPopup* GetNotificationsPopup();
    // None while the booster is off.
    CoinBoosterHandler* GetCoinBoosterHandler() const { return coinBoosterHandler.get(); }
    // Never made in this program.
    BalanceHandler* GetBalanceHandler() const { return nullptr; }
    CelebrationHandler* GetCelebrationHandler() const { return nullptr; }

    // The offer, or the confirmation while a boost runs; waits for the configuration first.
    void ShowBoosterPopup();
    // The confirmation popup with the time left, hidden 3 s later.
    static void ShowConfirmationPopup();

    bool IsIntersGranted(TessorinSDK::AdType type) const;
    bool IsEarlyIntersGranted() const;
    void SetWorldCameraMode(bool value);

protected:
    void AwakeSingleton() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _isEnabled = false;
    std::unique_ptr<CoinBoosterHandler> coinBoosterHandler;
};

} // namespace FelsorSDK::TessoMeta
