/*
 * Shows the player's coin balance and reacts to its updates. Awake finds the service, binds the
 * button and, for a platform user, subscribes to balance changes. Each change that adds coins
 * raises a running sum, shows it in the label and restarts a hold coroutine; when the hold runs
 * out, the label is hidden, the sum returns to zero and the main number takes the latest balance.
 * Destruction unsubscribes and stops the hold.
 */
#include "meta/UIPanelTopUIController.h"

#include "core/root/TessorinMeta.h"
#include "meta/MetaServiceUtilities.h"
#include "meta/numbers/GSUINumberManager.h"

namespace TessorinSDK {

void UIPanelTopUIController::Awake() {
    if (_numberManager) _numberManager->Init();
    if (auto* button = _button.Get()) {
        // Removing first leaves one binding even if this one was already there; a doubled one
        // would open the app twice per tap.
        button->onClick.Remove({this, &UIPanelTopUIController::OnTopUIClicked});
        button->onClick.Add({this, &UIPanelTopUIController::OnTopUIClicked});
    }
    if (!_metaService) {
        if (TessorinMeta* root = TessorinMeta::Instance())
            _metaService = root->GetService<MetaService>(false);
    }
    MetaService* service = _metaService.Get();
    const bool user = service && service->IsTNUser();
    if (auto* container = _coinContainer.Get()) container->SetActive(user);
    if (auto* logo = _logoContainer.Get()) logo->SetActive(false);
    if (auto* logo = _logoCenterContainer.Get()) logo->SetActive(false);
    // A bar opened for a player without a platform account never listens.
    if (user) {
        service->OnBalanceUpdated.Remove({this, &UIPanelTopUIController::OnBalanceUpdated});
        service->OnBalanceUpdated.Add({this, &UIPanelTopUIController::OnBalanceUpdated});
    }
}

// Null data still resets the label and the sum, but skips the base initialisation.
void UIPanelTopUIController::Init(std::shared_ptr<UIPanelData> data) {
    if (auto* label = _newCoinAmountLabel.Get()) label->SetActive(false);
    _accumulatedCoinAmount = 0;
    if (data) UIPanelController::Init(std::move(data));
}

void UIPanelTopUIController::SetNumber(const char* id, int64_t value) {
    if (!_numberManager) return;
    if (VereRider::Number* number = _numberManager->GetNumber(id)) number->Set(value);
}

void UIPanelTopUIController::OnBalanceUpdated(BalanceData* balance) {
    if (!balance || !_newCoinAmountLabel || !_numberManager) return;
    _latestCoinBalance = balance->coinBalance;
    _accumulatedCoinAmount += balance->coinAdded;
    // With nothing to announce, the main number changes at once. Otherwise it keeps the old
    // balance until the hold ends.
    if (_accumulatedCoinAmount == 0) {
        if (!_isDestroyed) SetNumber(NUMBER_KEY_COIN, _latestCoinBalance);
        return;
    }
    SetNumber(NUMBER_KEY_NEW_COIN, _accumulatedCoinAmount);
    // Restarting gives the new sum a full hold: 50 coins and, a second later, 30 more show 50,
    // then 80 for two seconds at the default duration.
    if (_coinLabelShowAndHold) StopCoroutine(_coinLabelShowAndHold);
    _coinLabelShowAndHold = StartCoroutine(CoinLabelShowAndHold(Engine::Ref<UIPanelTopUIController>(this)));
}

Engine::Routine UIPanelTopUIController::CoinLabelShowAndHold(Engine::Ref<UIPanelTopUIController> self) {
    if (!self || self->_isDestroyed) co_return;
    if (auto* label = self->_newCoinAmountLabel.Get()) label->SetActive(true);
    const auto hold = std::make_shared<const Engine::WaitForSeconds>(self->_coinLabelShowDuration);
    co_yield hold;
    // The bar may have been destroyed during the wait, so it is checked again before its members
    // are used.
    if (!self || self->_isDestroyed) co_return;
    if (auto* label = self->_newCoinAmountLabel.Get()) label->SetActive(false);
    self->_accumulatedCoinAmount = 0;
    self->SetNumber(NUMBER_KEY_COIN, self->_latestCoinBalance);
}

void UIPanelTopUIController::OnTopUIClicked() {
    MetaService* service = _metaService.Get();
    if (!service || !service->Settings() || !service->Settings()->ShouldOpenTnAppFromTopUI) return;
    MetaServiceUtilities::TryOpenTNApp();
    service->LogOnTNAppOpenClicked();
}

void UIPanelTopUIController::OnDestroy() {
    _isDestroyed = true;
    if (MetaService* service = _metaService.Get())
        service->OnBalanceUpdated.Remove({this, &UIPanelTopUIController::OnBalanceUpdated});
    if (_coinLabelShowAndHold) StopCoroutine(_coinLabelShowAndHold);
}

} // namespace TessorinSDK
