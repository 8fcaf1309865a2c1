#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/Animator.h"
#include "Engine/GameObject.h"
#include "Engine/Routine.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "ads/AdNetworksManager.h"
#include "core/facade/ReactiveProperty.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIPanel.h"

namespace TessorinSDK {

class AdService;
class AnalyticsBase;
class RewardBonus;

// What the bonus popups share: the coins on offer, a claim button that waits for a rewarded
// video, the claim itself, and the interstitial veto while the popup shows. T is the popup's
// panel data.
template <class T> class UIPopupBonusPanelControllerBase : public UIPanelController {
public:
    // The readiness loop's limits: tries, and the wait between two tries in milliseconds.
    static constexpr int MaxRetryFetchAdCount = 20;
    static constexpr int RetryInterval = 2000;

    struct CancellationSource {
        bool cancelled = false;
        void Cancel() { cancelled = true; }
    };

    // Wired in the template.
    Engine::Ref<Engine::UI::Text> _coinAmountLabel;
    Engine::Ref<Engine::GameObject> _loadingView;
    Engine::Ref<Engine::GameObject> _errorRect;
    Engine::Ref<Engine::GameObject> _prizeRect;
    std::shared_ptr<AdService> _adService;
    std::shared_ptr<UIGameEvent> _uiEvent;
    std::shared_ptr<RewardBonus> _rewardBonus;
    std::shared_ptr<AnalyticsBase> _analytics;
    Engine::Ref<Engine::UI::Button> _closeButton;
    Engine::Ref<UIButtonExtension> _claimButton;
    Engine::Ref<Engine::GameObject> _raycastBlocker;
    Engine::Ref<Engine::Animator> _animator;

    // The data of the current opening.
    std::shared_ptr<T> BonusPanelData;

    UIPopupBonusPanelControllerBase() = default;
    // A copy is wired as its template is and shares none of its running state.
    UIPopupBonusPanelControllerBase(const UIPopupBonusPanelControllerBase& other);

    void Init(std::shared_ptr<UIPanelData> data) override;
    // The claim button's click.
    void OnClickClaim();
    void ClosePanel();
    void ToggleRaycastBlocker(bool on);
    void ToggleLoadingView(bool on);
    void ToggleErrorView(bool on);

    int RewardedRetryCount() const { return _rewardedRetryCount; }
    bool RewardedReady() const { return _rewardedReady; }
    bool PrizeValueReady() const { return _prizeValueReady; }

protected:
    virtual std::shared_ptr<ReactiveProperty<float>> GetCoinAmount() = 0;
    virtual void Claim(std::function<void(bool)> callback) = 0;
    virtual void OnCloseButtonClicked() = 0;
    // The enable steps, also run again by Init once the data is known.
    void OnEnable() override;
    // The disable steps.
    void OnDisable() override;
    virtual std::string GetAnalyticsOfferType() const { return "unknown"; }
    virtual void OnCoinAmountChanged(float amount);
    virtual void OnRewardedCoinAmountChanged(float amount) {}
    virtual void OnClaim(bool isSuccess);

    void Awake() override;
    // "offer_shown" and the others, to the hosted service, never forced.
    void SendOfferEvent(const std::string& eventName);
    void StartCheckingAds();
    void UpdateAdButtons(bool ready);
    void UpdateVisualState(bool forceError);
    // The live handler's flag; false without a handler.
    bool IsPopupOpened() const;
    void SetPopupOpened(bool opened);

    std::shared_ptr<CancellationSource> _adCheckCts;
    int _rewardedRetryCount = 0;
    bool _rewardedReady = false;
    bool _prizeValueReady = false;

private:
    void OnCloseClicked() { OnCloseButtonClicked(); }
    void CancelAdCheck();
    static Engine::Routine CheckRewardedLoop(Engine::Ref<UIPopupBonusPanelControllerBase> self,
                                             std::shared_ptr<CancellationSource> token);

    std::shared_ptr<ReactiveProperty<float>> _subscribedAmount;
    bool _closeHandlerAdded = false;
    AdNetworksManager::AllowChecker _interstitialVeto;
    std::shared_ptr<AdService> _vetoService;
};

} // namespace TessorinSDK
