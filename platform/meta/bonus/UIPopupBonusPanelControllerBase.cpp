/*
 * Drives a rewarded bonus popup from opening to claim. Init stores the typed data and runs
 * OnEnable, which subscribes to the coin amount, marks the popup as open and registers a veto on
 * interstitial ads. Each amount change restarts a coroutine that polls for a rewarded ad; its
 * result sets the claim button and the prize or error view. A claim blocks the screen, passes
 * through the derived class's Claim and returns to OnClaim, which closes the panel. OnDisable
 * undoes what OnEnable set up. A shared cancellation token separates an old polling loop from a
 * newer one.
 */
#include "meta/bonus/UIPopupBonusPanelControllerBase.h"

#include <exception>

#include "Engine/Time.h"
#include "Engine/TypeName.h"
#include "ads/AdService.h"
#include "core/analytics/Analytics.h"
#include "core/root/TessorinMeta.h"
#include "meta/RewardBonus.h"
#include "meta/RewardBonusPanelData.h"
#include "meta/bonus/BonusCoinLabel.h"
#include "meta/bonus/BonusLogText.h"

namespace TessorinSDK {

namespace {

using namespace BonusLogText;

// A reference that is unset or whose object is gone is skipped, so optional views need no check at
// the call.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (Engine::GameObject* live = object.Get()) live->SetActive(on);
}

} // namespace

// Copies the wiring and nothing of the running state: subscription, cancellation token, veto and
// flags aren't listed and start afresh. A copy that took them over could cancel or unsubscribe
// what belongs to its source. A new wired field must be added here, or opened popups will lack it.
template <class T>
UIPopupBonusPanelControllerBase<T>::UIPopupBonusPanelControllerBase(
    const UIPopupBonusPanelControllerBase& other)
    : UIPanelController(other), _coinAmountLabel(other._coinAmountLabel), _loadingView(other._loadingView),
      _errorRect(other._errorRect), _prizeRect(other._prizeRect), _adService(other._adService),
      _uiEvent(other._uiEvent), _rewardBonus(other._rewardBonus), _analytics(other._analytics),
      _closeButton(other._closeButton), _claimButton(other._claimButton),
      _raycastBlocker(other._raycastBlocker), _animator(other._animator) {}

template <class T> void UIPopupBonusPanelControllerBase<T>::Awake() {
    // Click listeners are not copied with a template: the copy binds its own claim button.
    if (UIButtonExtension* claim = _claimButton.Get()) {
        // The extension's own reference comes first; if it is empty, the button is looked up on
        // the same object.
        Engine::UI::Button* button = claim->button.Get();
        if (!button) button = claim->GetGameObject()->template GetComponent<Engine::UI::Button>();
        if (button) button->onClick.Add({this, &UIPopupBonusPanelControllerBase::OnClickClaim});
    }
}

// The base class gets the data even when it is null or of the wrong type. In both cases the
// earlier BonusPanelData stays, and no offer event is sent.
template <class T> void UIPopupBonusPanelControllerBase<T>::Init(std::shared_ptr<UIPanelData> data) {
    UIPanelController::Init(data);
    if (!data) {
        TessorinMeta::Log("[Popup Bonus] Init: data is null");
        return;
    }
    auto typed = std::dynamic_pointer_cast<T>(data);
    if (!typed) {
        TessorinMeta::Log("[Popup Bonus] Init: Invalid data type passed to " +
                          Engine::SimpleTypeName(typeid(*this)));
        return;
    }
    BonusPanelData = std::move(typed);
    TessorinMeta::Log("[Popup Bonus] Init: BonusPanelData initialized, type: " +
                      Engine::SimpleTypeNameOf<T>());
    _rewardedReady = false;
    UpdateAdButtons(false);
    // Run by hand now that the data is set, so that the subscription goes to this offer's amount.
    // OnEnable must therefore bear being run twice without a disable between.
    OnEnable();
    SendOfferEvent("offer_shown");
}

template <class T> void UIPopupBonusPanelControllerBase<T>::OnEnable() {
    // A loop left from an earlier run is told to stop before a new token replaces the old one.
    CancelAdCheck();
    _adCheckCts = std::make_shared<CancellationSource>();
    if (auto amount = GetCoinAmount()) {
        // Init runs these steps again: one subscription, to the amount of the current data.
        if (_subscribedAmount)
            _subscribedAmount->Unsubscribe({this, &UIPopupBonusPanelControllerBase::OnCoinAmountChanged});
        // Remembered separately from the data, so that a later unsubscribe reaches the property
        // that was subscribed to, even after the data has been replaced.
        _subscribedAmount = amount;
        amount->Subscribe({this, &UIPopupBonusPanelControllerBase::OnCoinAmountChanged}, true);
    }
    // The flag stops a second run from adding the listener again, which would handle one tap
    // twice.
    if (Engine::UI::Button* close = _closeButton.Get(); close && !_closeHandlerAdded) {
        close->onClick.Add({this, &UIPopupBonusPanelControllerBase::OnCloseClicked});
        _closeHandlerAdded = true;
    }
    ToggleRaycastBlocker(false);
    SetPopupOpened(true);
    if (!_interstitialVeto && _adService) {
        // A weak pointer, because the ad service holds the checker and must not keep the bonus
        // alive through it.
        std::weak_ptr<RewardBonus> bonus = _rewardBonus;
        _interstitialVeto = AdNetworksManager::AllowChecker([bonus] {
            auto live = bonus.lock();
            RewardBonusHandler* handler = live ? live->GetHandler() : nullptr;
            // Interstitials are refused while the handler has a popup marked as open; with the
            // bonus or its handler gone, they are allowed.
            return !(handler && handler->IsPopupOpened);
        });
        // The service is kept with the veto, so OnDisable removes it where it was added even if
        // _adService has changed by then.
        _vetoService = _adService;
        _vetoService->AddInterstitialAdsAllowChecker(_interstitialVeto);
    }
}

// Leaves every flag and pointer cleared, so a second call finds nothing to undo and the next
// OnEnable sets all of it up again.
template <class T> void UIPopupBonusPanelControllerBase<T>::OnDisable() {
    if (_subscribedAmount) {
        _subscribedAmount->Unsubscribe({this, &UIPopupBonusPanelControllerBase::OnCoinAmountChanged});
        _subscribedAmount.reset();
    }
    if (Engine::UI::Button* close = _closeButton.Get(); close && _closeHandlerAdded)
        close->onClick.Remove({this, &UIPopupBonusPanelControllerBase::OnCloseClicked});
    _closeHandlerAdded = false;
    CancelAdCheck();
    SetPopupOpened(false);
    if (_interstitialVeto && _vetoService) _vetoService->RemoveInterstitialAdsAllowChecker(_interstitialVeto);
    _interstitialVeto = nullptr;
    _vetoService.reset();
}

// The running loop holds its own share of the token, so it still sees the cancellation after this
// reference is dropped.
template <class T> void UIPopupBonusPanelControllerBase<T>::CancelAdCheck() {
    if (_adCheckCts) _adCheckCts->Cancel();
    _adCheckCts.reset();
}

template <class T> bool UIPopupBonusPanelControllerBase<T>::IsPopupOpened() const {
    RewardBonusHandler* handler = _rewardBonus ? _rewardBonus->GetHandler() : nullptr;
    return handler && handler->IsPopupOpened;
}

template <class T> void UIPopupBonusPanelControllerBase<T>::SetPopupOpened(bool opened) {
    if (RewardBonusHandler* handler = _rewardBonus ? _rewardBonus->GetHandler() : nullptr)
        handler->IsPopupOpened = opened;
}

template <class T> void UIPopupBonusPanelControllerBase<T>::SendOfferEvent(const std::string& eventName) {
    if (!_analytics) return;
    _analytics->LogEvent(
        eventName,
        HostedEventData{std::map<std::string, std::string>{{"offertype", GetAnalyticsOfferType()}}}, false);
}

template <class T> void UIPopupBonusPanelControllerBase<T>::OnCoinAmountChanged(float amount) {
    // Counted in whole coins, as the label shows them: 0.7 truncates to 0 and keeps the popup
    // loading, 1.0 makes the prize ready.
    _prizeValueReady = BonusCoinCount(amount) > 0;
    TessorinMeta::Log("[Popup Bonus] OnCoinAmountChanged: coinAmount: " + FloatText(amount) +
                      " prizeValueReady: " + TrueFalse(_prizeValueReady));
    ToggleLoadingView(!_prizeValueReady);
    StartCheckingAds();
}

template <class T> void UIPopupBonusPanelControllerBase<T>::StartCheckingAds() {
    TessorinMeta::Log("[Popup Bonus] StartCheckingAds: initializing ad check loop");
    // Each start gets a new token and a retry count of zero, so a changed amount has the full
    // number of tries again and the old loop can't go on beside the new one.
    CancelAdCheck();
    _adCheckCts = std::make_shared<CancellationSource>();
    _rewardedRetryCount = 0;
    _rewardedReady = false;
    ToggleErrorView(false);
    // A template, or a popup not yet shown, runs no routine.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    StartCoroutine(CheckRewardedLoop(Engine::Ref<UIPopupBonusPanelControllerBase>(this), _adCheckCts));
}

// Polls until an ad and a prize are both ready, the tries run out, an exception is thrown, the
// token is cancelled or the popup is gone. The reference and the token are parameters, so the
// routine keeps its own copies across each wait.
template <class T>
Engine::Routine
UIPopupBonusPanelControllerBase<T>::CheckRewardedLoop(Engine::Ref<UIPopupBonusPanelControllerBase> self,
                                                      std::shared_ptr<CancellationSource> token) {
    TessorinMeta::Log("[Popup Bonus] CheckRewardedLoop: starting loop");
    bool cancelled = false;
    bool failed = false;
    std::string failure;
    while (self != nullptr && !self->_rewardedReady) {
        if (token->cancelled) {
            cancelled = true;
            break;
        }
        try {
            UIPopupBonusPanelControllerBase* popup = self.Get();
            const bool adReady = popup->_adService && popup->_adService->IsRewardedReady();
            // Both are needed: an ad that is ready while the amount is still zero counts as a
            // failed try.
            popup->_rewardedReady = adReady && popup->_prizeValueReady;
            TessorinMeta::Log(
                "[Popup Bonus] CheckRewardedLoop: retry: " + std::to_string(popup->_rewardedRetryCount) +
                " isRewardedReady: " + TrueFalse(adReady) + " prizeValueReady: " +
                TrueFalse(popup->_prizeValueReady) + " rewardedReady: " + TrueFalse(popup->_rewardedReady));
            popup->UpdateAdButtons(popup->_rewardedReady);
            // Runs before this try is counted, so the error view isn't shown here; it comes from
            // the update after the loop, once the count has reached the limit.
            popup->UpdateVisualState(false);
            // Success doesn't leave the loop at once. It waits one more interval, then the loop
            // condition ends it and the final update runs.
            if (popup->_rewardedReady) {
                TessorinMeta::Log("[Popup Bonus] CheckRewardedLoop: rewarded ad is ready!");
            } else if (++popup->_rewardedRetryCount >= MaxRetryFetchAdCount) {
                TessorinMeta::Log("[Popup Bonus] CheckRewardedLoop: max retries reached (" +
                                  std::to_string(MaxRetryFetchAdCount) + "), stopping");
                break;
            }
        } catch (const std::exception& error) {
            // The failure is noted and handled after the loop, where the popup's existence is
            // checked once for all endings.
            failed = true;
            failure = error.what();
            break;
        } catch (...) {
            failed = true;
            failure = "unknown error";
            break;
        }
        // Cancellable: a restart or a close ends the wait on the next frame.
        const float until = Engine::Time::GameTime() + RetryInterval / 1000.0f;
        // The condition captures the token and the deadline by value and never touches the popup,
        // which may be destroyed during the wait. The interval is in milliseconds: 500 gives half
        // a second, since the float divisor keeps the fraction.
        auto wait = std::make_shared<const Engine::WaitUntil>(
            [token, until] { return token->cancelled || Engine::Time::GameTime() >= until; });
        co_yield wait;
        // A cancelled wait ends the loop as cancelled, whatever a newer loop set meanwhile.
        if (token->cancelled) {
            cancelled = true;
            break;
        }
    }
    // The popup was destroyed during a wait, so none of its views may be touched.
    if (self == nullptr) co_return;
    // Views are left alone, because a newer loop or the closing popup now decides what they show.
    if (cancelled) {
        TessorinMeta::Log("[Popup Bonus] CheckRewardedLoop: cancelled");
        co_return;
    }
    if (failed) {
        TessorinMeta::Log("[Popup Bonus] CheckRewardedLoop: Exception: " + failure, "error");
        self->UpdateVisualState(true);
        co_return;
    }
    // Reached on success and when the tries are used up. In the second case the button stays in
    // its loading state and the error view appears.
    self->UpdateAdButtons(self->_rewardedReady);
    self->UpdateVisualState(false);
}

template <class T> void UIPopupBonusPanelControllerBase<T>::UpdateAdButtons(bool ready) {
    TessorinMeta::Log(std::string("[Popup Bonus] UpdateAdButtons: rewardedReady: ") + TrueFalse(ready) +
                      " setting loading: " + TrueFalse(!ready));
    if (UIButtonExtension* claim = _claimButton.Get()) claim->SetLoading(!ready);
}

template <class T> void UIPopupBonusPanelControllerBase<T>::UpdateVisualState(bool forceError) {
    // Both areas must exist, since they are switched as a pair; without one of them even a forced
    // error changes nothing.
    if (!_errorRect.Get() || !_prizeRect.Get()) {
        TessorinMeta::Log("[Popup Bonus] UpdateVisualState: errorRect or prizeRect is null");
        return;
    }
    if (forceError) {
        TessorinMeta::Log("[Popup Bonus] UpdateVisualState: forcing error state");
        ToggleErrorView(true);
        return;
    }
    // Success on the last permitted try isn't a failure: the count goes up after failed tries and
    // is then still one below the limit.
    const bool isFailed = _rewardedRetryCount >= MaxRetryFetchAdCount;
    TessorinMeta::Log(std::string("[Popup Bonus] UpdateVisualState: isFailed: ") + TrueFalse(isFailed) +
                      " retryCount: " + std::to_string(_rewardedRetryCount) +
                      " maxRetries: " + std::to_string(MaxRetryFetchAdCount));
    SetActive(_loadingView, !isFailed && !_prizeValueReady);
    ToggleErrorView(isFailed);
}

template <class T> void UIPopupBonusPanelControllerBase<T>::ToggleRaycastBlocker(bool on) {
    SetActive(_raycastBlocker, on);
}

// The amount label is the opposite of the loading view, so an amount of zero is never on show.
template <class T> void UIPopupBonusPanelControllerBase<T>::ToggleLoadingView(bool on) {
    SetActive(_loadingView, on);
    if (Engine::UI::Text* label = _coinAmountLabel.Get()) label->GetGameObject()->SetActive(!on);
}

template <class T> void UIPopupBonusPanelControllerBase<T>::ToggleErrorView(bool on) {
    SetActive(_errorRect, on);
    SetActive(_prizeRect, !on);
}

template <class T> void UIPopupBonusPanelControllerBase<T>::OnClickClaim() {
    TessorinMeta::Log(
        "[Popup Bonus] OnClickClaim: claim button clicked, disabling button and showing raycast blocker");
    // Button and screen are blocked before Claim is called. If Claim answers at once, OnClaim has
    // already lifted the blocker, and setting it afterwards would leave the screen blocked.
    if (UIButtonExtension* claim = _claimButton.Get()) claim->SetDisabled(true);
    ToggleRaycastBlocker(true);
    SendOfferEvent("offer_tapped");
    // The answer may come after the popup is gone; the reference then yields null and the answer
    // is dropped.
    Engine::Ref<UIPopupBonusPanelControllerBase> self(this);
    Claim([self](bool isSuccess) {
        if (auto* live = self.Get()) live->OnClaim(isSuccess);
    });
}

template <class T> void UIPopupBonusPanelControllerBase<T>::OnClaim(bool isSuccess) {
    TessorinMeta::Log(std::string("[Popup Bonus] OnClaim: isSuccess: ") + TrueFalse(isSuccess));
    if (isSuccess) SendOfferEvent("offer_claimed");
    // A failed claim ends here too: the screen must not stay blocked.
    ToggleRaycastBlocker(false);
    ClosePanel();
}

template <class T> void UIPopupBonusPanelControllerBase<T>::ClosePanel() {
    // The trigger is optional: without an animator the panel is still closed through the event.
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger("Hide");
    // By the popup's own name: a panel opened over it (a toast) must not be closed in its place.
    if (_uiEvent) _uiEvent->ClosePanel(BonusPanelData ? BonusPanelData->panelName : "");
}

// The member definitions are in this source file, so other files can link just the types
// instantiated here. A popup with a new data type needs its own line.
template class UIPopupBonusPanelControllerBase<UIPopupInactivityBonusPanelData>;
template class UIPopupBonusPanelControllerBase<UIPopupMidEndSessionsBonusPanelData>;

} // namespace TessorinSDK
