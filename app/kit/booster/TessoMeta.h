#pragma once

#include <functional>
#include <memory>

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdType.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "kit/booster/MetaHandlers.h"
#include "kit/booster/NotificationsPopup.h"
#include "kit/booster/TessoMetaContainer.h"
#include "kit/core/FelsorLogger.h"
#include "kit/core/SingletonMonoless.h"

namespace TessorinSDK {
class AdService;
class APIService;
} // namespace TessorinSDK

namespace FelsorSDK::RemoteConfig {
class RemoteGameConfig;
}

namespace FelsorSDK::TessoMeta {

// The kit booster's host: made once at start-up; with "coin_booster_enabled" on it owns the
// handler, loads the popups on first use, ends expired boosts and vetoes ads while a popup shows.
class TessoMeta : public SingletonMonoless<TessoMeta> {
public:
    static constexpr const char* kEnabledKey = "coin_booster_enabled";
    static constexpr float DELAY_TO_POPUP = 30.0f;
    // The booster flow's polling step, in seconds of game time.
    static constexpr float kFlowCheckInterval = 0.1f;
    // Game time between a boost's end and its expiry toast.
    static constexpr float kToastDelay = 0.5f;
    // Game time between the configuration's arrival and a popup asked for before it.
    static constexpr float kLateShowDelay = 1.0f;
    // How long the confirmation popup stays, in seconds.
    static constexpr float kConfirmationHideAfter = 3.0f;

    // What the host reaches outside itself; each left empty uses the SDK root's and the app's
    // own. Read when the instance is made; tests set them before InitializeService.
    struct Links {
        // The handler's own links (clock, fetch, reports).
        CoinBoosterHandler::Links handler;
        std::function<RemoteConfig::RemoteGameConfig*()> remoteConfig;
        std::function<bool()> sdkInitialized;
        std::function<bool()> statusComplete;
        std::function<TessorinSDK::AdNetworksManager*()> adNetworksManager;
        // Told after the host opened each of these, so a test sees the call whatever the view does.
        std::function<void()> onToastOpened;
        std::function<void()> onOfferShown;
        std::function<void()> onConfirmationShown;
    };
    static void SetLinks(Links links);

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
    BalanceHandler* GetBalanceHandler() const { return balanceHandler.get(); }
    CelebrationHandler* GetCelebrationHandler() const { return celebrationHandler.get(); }
    // None while the booster is off.
    TessoMetaContainer* GetMetaContainer() const { return _metaContainer.Get(); }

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
    bool BoostRunning() const;
    void StartBoosterFlow();
    static Engine::Routine BoosterFlow(std::weak_ptr<TessoMeta> weak);
    static Engine::Routine ShowWhenReady(std::weak_ptr<TessoMeta> weak);
    void RegisterVetoes(TessorinSDK::AdNetworksManager* manager);
    void UnregisterVetoes();
    bool IsSdkInitialized() const;
    bool IsStatusComplete();
    TessorinSDK::AdNetworksManager* FindAdNetworksManager() const;
    // Placed under the container's spawn origin on first use.
    template <class T> T* LoadPopup(Engine::Ref<T>& popup);
    std::weak_ptr<TessoMeta> Weak();

    Utils::ModuleLogger logger{"TessoMeta"};
    bool _isEnabled = false;
    Engine::Ref<TessoMetaContainer> _metaContainer;
    Engine::Ref<CoinBoosterPopup> _coinBooster;
    Engine::Ref<CoinBoosterConfirmationPopup> _coinBoosterConfirmation;
    Engine::Ref<NotificationsPopup> _notificationsPopup;
    std::unique_ptr<CoinBoosterHandler> coinBoosterHandler;
    // Nothing in this program makes either.
    std::unique_ptr<CelebrationHandler> celebrationHandler;
    std::unique_ptr<BalanceHandler> balanceHandler;
    TessorinSDK::AdService* adService = nullptr;
    TessorinSDK::APIService* apiService = nullptr;
    Links _links;
    // One identity each, so every registration can be taken back.
    TessorinSDK::AdNetworksManager::TypedAllowChecker _intersVeto;
    TessorinSDK::AdNetworksManager::AllowChecker _earlyIntersVeto;
    Engine::Ref<TessorinSDK::AdNetworksManager> _vetoedManager;
    int _vetoRegistrations = 0;
};

} // namespace FelsorSDK::TessoMeta
