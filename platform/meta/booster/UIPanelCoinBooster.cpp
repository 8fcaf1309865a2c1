/*
 * Runs the panel that offers a coin boost for a rewarded video. Init finds the services,
 * subscribes to the booster and picks one of two looks: without a boost the close button appears
 * after a delay, with a boost the panel closes itself. A watched video only calls StartBoost; the
 * panel learns of the result through the booster's state event, which switches the look and
 * restarts the closing countdown. Both delays are coroutines holding a checked reference to the
 * panel, since it can be destroyed while they wait.
 */
#include "meta/booster/UIPanelCoinBooster.h"

#include <type_traits>

#include "Engine/Debug.h"
#include "ads/AdService.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "meta/MetaService.h"

namespace TessorinSDK {

// The panel manager copies the template's components.
static_assert(std::is_copy_constructible_v<UIPanelCoinBooster>);

void UIPanelCoinBooster::Awake() {
    if (auto* button = _watchButton.Get()) {
        // Removing before adding leaves a single listener even if Awake runs again on the same
        // button, so one tap means one video request.
        button->onClick.Remove({this, &UIPanelCoinBooster::OnButtonClick});
        button->onClick.Add({this, &UIPanelCoinBooster::OnButtonClick});
    }
    if (auto* button = _closeButton.Get()) {
        button->onClick.Remove({this, &UIPanelCoinBooster::ClosePanel});
        button->onClick.Add({this, &UIPanelCoinBooster::ClosePanel});
    }
}

void UIPanelCoinBooster::Init(std::shared_ptr<UIPanelData> data) {
    // Must come first: it fills in _metaService, through which Booster() finds the boost that
    // decides the timer below.
    Initialize();
    CoinBooster* booster = Booster();
    if (booster && booster->IsBoostActive())
        StartAutoCloseTimer();
    else
        StartCloseButtonTimer();
    UIPanelController::Init(std::move(data));
}

// Looked up afresh on each call, so the result turns null with the service instead of dangling.
CoinBooster* UIPanelCoinBooster::Booster() const {
    MetaService* service = _metaService.Get();
    return service ? service->GetCoinBooster() : nullptr;
}

bool UIPanelCoinBooster::IsVisible() const {
    return GetGameObject()->ActiveInHierarchy();
}

void UIPanelCoinBooster::Initialize() {
    if (auto* icon = _iconObject.Get()) {
        // Set from the constant, not read from the transform, so opening the panel again while the
        // icon is enlarged does not take the enlarged size as the resting one.
        _originalIconScale = {ICON_RESTING_SCALE, ICON_RESTING_SCALE, ICON_RESTING_SCALE};
        icon->GetTransform()->SetLocalScale(_originalIconScale);
    }
    if (!_metaService)
        if (TessorinMeta* root = TessorinMeta::Instance()) _metaService = root->GetService<MetaService>(true);
    if (!_adService)
        if (TessorinMeta* root = TessorinMeta::Instance()) _adService = root->GetService<AdService>(false);
    CoinBooster* booster = Booster();
    if (!booster) {
        Engine::Debug::LogWarning("Can't find CoinBooster");
        SetInactiveState();
        return;
    }
    // Init may run again on the same panel; comparing with the booster already listened to avoids
    // a second subscription.
    if (_subscribed != booster) {
        booster->OnBoostStateChanged.Remove({this, &UIPanelCoinBooster::OnBoostStateChanged});
        booster->OnBoostStateChanged.Add({this, &UIPanelCoinBooster::OnBoostStateChanged});
        _subscribed = booster;
    }
    UpdateDisplay();
}

void UIPanelCoinBooster::UpdateDisplay() {
    CoinBooster* booster = Booster();
    if (booster && booster->IsBoostActive())
        SetActiveState();
    else
        SetInactiveState();
}

void UIPanelCoinBooster::SetActiveState() {
    if (auto* inactive = _inactiveObject.Get()) inactive->SetActive(false);
    // Scaled from the resting size, not the current one: 2.2 * 1.5 = 3.3 however often this runs.
    if (auto* icon = _iconObject.Get())
        icon->GetTransform()->SetLocalScale(_originalIconScale * ACTIVE_SCALE);
    StartAutoCloseTimer();
}

void UIPanelCoinBooster::SetInactiveState() {
    if (auto* inactive = _inactiveObject.Get()) inactive->SetActive(true);
    if (auto* icon = _iconObject.Get()) icon->GetTransform()->SetLocalScale(_originalIconScale);
    CancelAutoCloseTimer();
    StartCloseButtonTimer();
}

// Hides the close button and begins its wait anew. The earlier routine is stopped first, or it
// would show the button before the new delay is over.
void UIPanelCoinBooster::StartCloseButtonTimer() {
    if (auto* close = _btnClose.Get()) close->SetActive(false);
    if (_closeButtonRoutine) StopCoroutine(_closeButtonRoutine);
    _closeButtonRoutine = Engine::Coroutine();
    if (IsVisible())
        _closeButtonRoutine = StartCoroutine(ShowCloseButtonLater(Engine::Ref<UIPanelCoinBooster>(this)));
}

Engine::Routine UIPanelCoinBooster::ShowCloseButtonLater(Engine::Ref<UIPanelCoinBooster> self) {
    const Engine::WaitForSeconds delay(CLOSE_BUTTON_DELAY);
    co_yield delay;
    if (!self) co_return;
    if (auto* close = self->_btnClose.Get()) close->SetActive(true);
    Engine::Debug::Log("Close button is now visible after 3 seconds");
    // Clears the handle of the routine that is just finishing, so a later restart does not try to
    // stop it.
    self->_closeButtonRoutine = Engine::Coroutine();
}

void UIPanelCoinBooster::CancelAutoCloseTimer() {
    if (!_autoCloseRoutine) return;
    if (_autoCloseRoutine.IsRunning()) Engine::Debug::Log("Cancel auto close timer");
    StopCoroutine(_autoCloseRoutine);
    _autoCloseRoutine = Engine::Coroutine();
}

// Cancels before starting, so repeated calls leave one countdown, measured from the latest call.
// This matters because Init, UpdateDisplay and the state event can each call it in a row.
void UIPanelCoinBooster::StartAutoCloseTimer() {
    CancelAutoCloseTimer();
    if (!IsVisible()) return;
    Engine::Debug::Log("Start auto close timer (3 seconds later)");
    _autoCloseRoutine = StartCoroutine(AutoClose(Engine::Ref<UIPanelCoinBooster>(this)));
}

Engine::Routine UIPanelCoinBooster::AutoClose(Engine::Ref<UIPanelCoinBooster> self) {
    const Engine::WaitForSeconds delay(AUTO_CLOSE_DELAY);
    co_yield delay;
    if (!self) co_return;
    // Cleared before ClosePanel, so that any teardown it sets off finds no handle and does not
    // stop the routine that is still executing.
    self->_autoCloseRoutine = Engine::Coroutine();
    CoinBooster* booster = self->Booster();
    // The boost may have ended during the wait; in that case the panel stays open for another
    // offer.
    if (booster && booster->IsBoostActive()) {
        Engine::Debug::Log("3 seconds passed - auto close panel");
        self->ClosePanel();
    }
}

void UIPanelCoinBooster::OnBoostStateChanged(CoinBooster::BoostState state) {
    UpdateDisplay();
    if (state == CoinBooster::BoostState::Inactive)
        CancelAutoCloseTimer();
    else
        StartAutoCloseTimer();
}

void UIPanelCoinBooster::OnButtonClick() {
    AdService* ads = _adService.Get();
    if (!ads) {
        Engine::Debug::LogWarning("[UIPanelCoinBooster] AdService is not available");
        return;
    }
    // The video may end after this panel has closed: the boost is the service's, not the panel's.
    Engine::Ref<MetaService> service = _metaService;
    // The callback captures the service reference and not this, and does nothing if the service is
    // gone by then. An unrewarded video changes nothing, while a reward during a running boost
    // extends it.
    ads->ShowRewarded(REWARDED_PLACEMENT, [service](bool rewarded) {
        if (!rewarded) return;
        if (MetaService* live = service.Get())
            if (CoinBooster* booster = live->GetCoinBooster()) booster->StartBoost();
    });
}

void UIPanelCoinBooster::ClosePanel() {
    if (_uiEvent) _uiEvent->ClosePanel("");
}

void UIPanelCoinBooster::OnDestroy() {
    // The stored pointer is compared before it is used: if the service is gone or now has another
    // booster, it is dropped without being dereferenced.
    if (_subscribed && Booster() == _subscribed)
        _subscribed->OnBoostStateChanged.Remove({this, &UIPanelCoinBooster::OnBoostStateChanged});
    _subscribed = nullptr;
    if (_autoCloseRoutine) StopCoroutine(_autoCloseRoutine);
    _autoCloseRoutine = Engine::Coroutine();
}

} // namespace TessorinSDK
