/*
 * Drives a sheet that slides between an open and a closed position and shows one of two layouts.
 * Init stores the panel data, fills the layout, measures the sheet and slides it in; SetData swaps
 * the data in place without moving it. Both button handlers and Dismiss slide out first and close
 * the panel from the completion callback. While the sheet is pending, a coroutine rewrites the
 * countdown text each second and then calls RefreshFromService, which feeds ready data back
 * through SetData. _isAnimating is the shared guard that keeps taps and drags out while a tween
 * moves the sheet.
 */
#include "meta/cashout/UICashoutController.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "Engine/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIManager.h"
#include "meta/MetaService.h"
#include "meta/MetaServiceUtilities.h"

namespace TessorinSDK {

namespace {

// AnimateVector3 works on 3D vectors, so z is fixed at 0 here and dropped again in MoveTo's step
// callback.
Engine::Vector3 To3(Engine::Vector2 v) {
    return {v.x, v.y, 0};
}

// Either link may be gone, the extension or the button it refers to; both cases give nullptr, so
// callers need a single check.
Engine::UI::Button* ButtonOf(const Engine::Ref<UIButtonExtension>& extension) {
    UIButtonExtension* live = extension.Get();
    return live ? live->button.Get() : nullptr;
}

} // namespace

void UICashoutController::Awake() {
    if (auto* button = ButtonOf(_cashoutButton))
        button->onClick.Add({this, &UICashoutController::OnCashoutButtonClicked});
    if (auto* button = ButtonOf(_getLaterButton))
        button->onClick.Add({this, &UICashoutController::OnGetLaterButtonClicked});
    // The open position is the anchored position the sheet has at this moment, so it must be read
    // before SlideIn first moves the sheet.
    if (auto* sheet = _sheetRect.Get()) _openPosition = sheet->GetAnchoredPosition();
    _uiManager = Engine::GameObject::FindObjectOfType<UIManager>();
}

void UICashoutController::OnDestroy() {
    if (auto* button = ButtonOf(_cashoutButton))
        button->onClick.Remove({this, &UICashoutController::OnCashoutButtonClicked});
    if (auto* button = ButtonOf(_getLaterButton))
        button->onClick.Remove({this, &UICashoutController::OnGetLaterButtonClicked});
    StopCountdown();
}

void UICashoutController::Init(std::shared_ptr<UIPanelData> data) {
    auto cashout = std::dynamic_pointer_cast<UICashoutPanelData>(data);
    // The cast also gives null for a null argument, so missing data and data of another type end
    // here, with nothing shown or moved.
    if (!cashout) {
        TessorinMeta::Log("UICashoutController: Invalid data type provided", "error");
        return;
    }
    _data = std::move(cashout);
    // The order matters: UpdateUI switches on the layout that CachePositions then measures, and
    // SlideIn starts from the closed position computed there.
    UpdateUI();
    CachePositions();
    SlideIn(nullptr);
}

void UICashoutController::SetData(std::shared_ptr<UIPanelData> data) {
    auto cashout = std::dynamic_pointer_cast<UICashoutPanelData>(data);
    // Data of another type is ignored without a log, and the sheet keeps what it already shows.
    if (!cashout) return;
    _data = std::move(cashout);
    UpdateUI();
}

void UICashoutController::UpdateUI() {
    if (!_data) return;
    const bool ready = _data->isCashoutReady;
    if (auto* content = _cashoutReadyContent.Get()) content->SetActive(ready);
    if (auto* content = _cashoutPendingContent.Get()) content->SetActive(!ready);
    if (ready) {
        // The countdown belongs to the pending layout only.
        StopCountdown();
        if (auto* label = _totalEarningsText.Get()) label->SetText(_data->cashoutAmountText);
    } else {
        if (auto* label = _coinBalanceText.Get()) label->SetText(_data->coinBalanceText);
        StartCountdownIfNeeded();
    }
    // The cash-out button changes its interactable state, whereas the get-later button's whole
    // object is deactivated while pending. The rebuild comes last so that it sees the final set of
    // active objects.
    if (auto* button = _cashoutButton.Get()) button->SetInteractableState(ready);
    if (auto* button = _getLaterButton.Get()) button->GetGameObject()->SetActive(ready);
    if (auto* sheet = _sheetRect.Get()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(sheet);
}

Engine::Vector2 UICashoutController::Position() const {
    auto* sheet = _sheetRect.Get();
    return sheet ? sheet->GetAnchoredPosition() : Engine::Vector2{};
}

void UICashoutController::SetPosition(Engine::Vector2 position) {
    if (auto* sheet = _sheetRect.Get()) sheet->SetAnchoredPosition(position);
}

void UICashoutController::CachePositions() {
    auto* sheet = _sheetRect.Get();
    if (!sheet) return;
    // The sheet is put in its open place and both layout passes are forced before the height is
    // read, since a rect not yet laid out could still hold an old size. With an open y of 0 and a
    // height of 860, the closed y is -860.
    sheet->SetAnchoredPosition(_openPosition);
    Engine::UI::Canvas::ForceUpdateCanvases();
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(sheet);
    _sheetHeight = sheet->GetRect().height;
    _closedPosition = {_openPosition.x, _openPosition.y - _sheetHeight};
}

// Callers must have checked _animationTween, which is used here without a test. The callbacks hold
// a Ref rather than a bare pointer, because the tween may still call them after the controller has
// been destroyed.
void UICashoutController::MoveTo(Engine::Vector2 from, Engine::Vector2 to, float duration,
                                 AnimationTween::EaseType ease, std::function<void()> onComplete) {
    Engine::Ref<UICashoutController> self(this);
    _isAnimating = true;
    _animationTween->AnimateVector3(
        TweenKey, To3(from), To3(to), duration,
        [self](Engine::Vector3 v) {
            if (self) self->SetPosition({v.x, v.y});
        },
        [self, onComplete = std::move(onComplete)] {
            // The flag is cleared before onComplete runs, so the callback finds the sheet at rest.
            // onComplete is called even if the controller is gone, which is why the callers'
            // lambdas test their own Ref.
            if (self) self->_isAnimating = false;
            if (onComplete) onComplete();
        },
        ease);
}

void UICashoutController::SlideIn(std::function<void()> onComplete) {
    if (!_sheetRect || !_animationTween) return;
    // The sheet is moved to its closed place right away, so it isn't seen open before the tween's
    // first step.
    SetPosition(_closedPosition);
    MoveTo(_closedPosition, _openPosition, _animationDuration, _showEaseType, std::move(onComplete));
}

void UICashoutController::SlideOut(std::function<void()> onComplete) {
    if (!_sheetRect || !_animationTween) {
        // With nothing to animate, the callback still runs at once; the closing of the panel hangs
        // on it.
        if (onComplete) onComplete();
        return;
    }
    // Starts from the current position, not the open one, so a sheet already dragged halfway
    // continues from there without a jump.
    MoveTo(Position(), _closedPosition, _animationDuration, _hideEaseType, std::move(onComplete));
}

void UICashoutController::SnapToOpen() {
    if (!_sheetRect || !_animationTween) return;
    // Takes half the normal time, 0.15 s with the default 0.3, as the sheet has just part of the
    // way to go.
    MoveTo(Position(), _openPosition, _animationDuration * 0.5f, _showEaseType, nullptr);
}

void UICashoutController::OnBeginDrag(Engine::UI::PointerEventData&) {
    // A drag begun during a slide is refused here, and because _isDragging stays false, OnDrag and
    // OnEndDrag ignore the rest of that gesture.
    if (_isAnimating) return;
    _isDragging = true;
    if (auto* tween = _animationTween.Get()) tween->StopTween(TweenKey);
}

void UICashoutController::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (!_isDragging) return;
    // Down only: never above its open place.
    const float y = std::min(Position().y + eventData.delta.y, _openPosition.y);
    SetPosition({_openPosition.x, y});
}

void UICashoutController::OnEndDrag(Engine::UI::PointerEventData&) {
    if (!_isDragging) return;
    _isDragging = false;
    // With a height of 860 and the default threshold of 0.3, the drag must exceed 258 units;
    // exactly 258 snaps back.
    if (_openPosition.y - Position().y > _sheetHeight * _dismissThreshold)
        Dismiss();
    else
        SnapToOpen();
}

// Closes without running onCashoutClick or onGetLaterClick; those belong to the two buttons.
void UICashoutController::Dismiss() {
    Engine::Ref<UICashoutController> self(this);
    SlideOut([self] {
        if (self) self->ClosePanel();
    });
}

void UICashoutController::OnCashoutButtonClicked() {
    // SlideOut sets _isAnimating, so a second tap during the slide can't run the callback or open
    // the link twice.
    if (_isAnimating) return;
    Engine::Ref<UICashoutController> self(this);
    SlideOut([self] {
        if (!self) return;
        // Kept here: closing may end this sheet before the link opens.
        const std::shared_ptr<UICashoutPanelData> data = self->_data;
        // The data's callback runs while the panel is still open; closing and the link follow, in
        // that order.
        if (data && data->onCashoutClick) data->onCashoutClick();
        self->ClosePanel();
        if (!data || data->cashoutDeepLink.empty())
            MetaServiceUtilities::TryOpenTNApp();
        else
            MetaServiceUtilities::TryOpenDeepLink(data->cashoutDeepLink);
    });
}

void UICashoutController::OnGetLaterButtonClicked() {
    if (_isAnimating) return;
    Engine::Ref<UICashoutController> self(this);
    SlideOut([self] {
        if (!self) return;
        const std::shared_ptr<UICashoutPanelData> data = self->_data;
        if (data && data->onGetLaterClick) data->onGetLaterClick();
        self->ClosePanel();
    });
}

void UICashoutController::ClosePanel() {
    UIManager* manager = _uiManager.Get();
    UIPanel* panel = _panel.Get();
    // Without a manager or a panel to hand over, the sheet hides itself by deactivating its own
    // object.
    if (manager && panel)
        manager->ClosePanel(panel, false);
    else
        GetGameObject()->SetActive(false);
}

void UICashoutController::StartCountdownIfNeeded() {
    // UpdateUI may come here again with a countdown still running; stopping it first keeps two
    // routines from writing to the same label.
    StopCountdown();
    if (_data && _data->nextCashoutTime > Engine::Clock::Current().UtcNow()) {
        _countdown = StartCoroutine(Countdown(Engine::Ref<UICashoutController>(this)));
    } else if (auto* label = _countdownText.Get()) {
        label->SetText("0s");
    }
}

void UICashoutController::StopCountdown() {
    if (_countdown) StopCoroutine(_countdown);
    // The handle is emptied so that a later call doesn't try to stop the same routine again.
    _countdown = Engine::Coroutine();
}

std::string UICashoutController::FormatCountdown(Engine::Clock::TimePoint::duration remaining) {
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    // Tests the full duration, not the whole seconds, to agree with the end test in Countdown: 0.4
    // s left still gives "0m 0s". Further examples: 3725 s gives "1h 2m", 125 s gives "2m 5s", and
    // 90000 s gives "25h 0m", as hours aren't split into days.
    if (remaining <= Engine::Clock::TimePoint::duration::zero()) return "0s";
    if (total >= 3600) return std::to_string(total / 3600) + "h " + std::to_string(total / 60 % 60) + "m";
    return std::to_string(total / 60) + "m " + std::to_string(total % 60) + "s";
}

// Static with a Ref passed by value: the coroutine's frame keeps its own copy, and the loop tests
// it after each wait because the controller may have been destroyed meanwhile.
Engine::Routine UICashoutController::Countdown(Engine::Ref<UICashoutController> self) {
    const auto second = std::make_shared<const Engine::WaitForSeconds>(1.0f);
    while (self && self->_countdownText && self->_data) {
        // Measured anew from the clock at each step, so waits that run slightly long don't add up
        // to an error.
        const auto remaining = self->_data->nextCashoutTime - Engine::Clock::Current().UtcNow();
        self->_countdownText->SetText(FormatCountdown(remaining));
        if (remaining <= Engine::Clock::TimePoint::duration::zero()) break;
        co_yield second;
    }
    if (!self) co_return;
    // This routine is ending: the refresh must not stop it from inside.
    self->_countdown = Engine::Coroutine();
    if (self->_data && !self->_data->isCashoutReady) self->RefreshFromService();
}

void UICashoutController::RefreshFromService() {
    MetaService* service = TessorinMeta::GetServiceStatic<MetaService>();
    if (!service) {
        TessorinMeta::Log("MetaService not found", "error");
        return;
    }
    const CashoutDataInfo* cashout = service->CurrentCashoutData();
    const EarningsDataInfo* earnings = service->CurrentEarningsData();
    const BalanceData* balance = service->CurrentBalance();
    // If one record is missing, the sheet keeps its present data instead of showing a half-filled
    // ready layout.
    if (!cashout || !earnings || !balance) {
        TessorinMeta::Log("Cashout data not found", "error");
        return;
    }
    auto data = std::make_shared<UICashoutPanelData>();
    data->panelName = PanelName;
    // Ready is set here, not read from the service's records.
    data->isCashoutReady = true;
    data->nextCashoutTime = cashout->nextCashoutTime;
    data->coinBalanceText = std::to_string(balance->coinBalance);
    data->cashoutAmountText = GetCurrencySymbol(earnings->userCurrencyCode) + earnings->userCurrencyAmount;
    data->cashoutDeepLink = cashout->cashoutDeepLink;
    // The service's records carry no callbacks, so they are taken over from the old data;
    // otherwise the buttons would lose theirs after the refresh.
    if (_data) {
        data->onCashoutClick = _data->onCashoutClick;
        data->onGetLaterClick = _data->onGetLaterClick;
    }
    SetData(std::move(data));
}

// Upper and lower case are treated alike, so "eur" gives "€". An unlisted code comes back as it
// was written plus a space, so "CHF" before "12" reads "CHF 12".
std::string UICashoutController::GetCurrencySymbol(const std::string& currencyCode) {
    std::string upper = currencyCode;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const std::pair<const char*, const char*> kSymbols[] = {
        {"USD", "$"}, {"EUR", "€"}, {"GBP", "£"},  {"JPY", "¥"},  {"CNY", "¥"},
        {"KRW", "₩"}, {"INR", "₹"}, {"BRL", "R$"}, {"CAD", "C$"}, {"AUD", "A$"},
    };
    for (const auto& [code, symbol] : kSymbols)
        if (upper == code) return symbol;
    return currencyCode + " ";
}

} // namespace TessorinSDK
