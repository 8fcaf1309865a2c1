/*
 * Drives one toast panel: fills it from the data, slides it in from above the screen, and slides
 * it out again on a click, an upward swipe or the end of the auto-hide delay. Init starts the
 * cycle, and the three ways out meet in HideNotification, which ends in CloseNotification and the
 * data's onDismiss. `_originalPosition` is the resting place that animations and drags are
 * measured against. `_isHiding` blocks further drags and a second hide until the next Init.
 */
#include "meta/toasts/UINotificationController.h"

#include <utility>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Screen.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "core/ui/UIManager.h"

namespace TessorinSDK {

namespace {
Engine::Vector3 To3(Engine::Vector2 v) {
    return {v.x, v.y, 0};
}
} // namespace

// The resting place as laid out in the panel, read before any animation moves it.
void UINotificationController::Awake() {
    if (auto* rect = _notificationRect.Get()) _originalPosition = rect->GetAnchoredPosition();
}

void UINotificationController::OnDestroy() {
    StopAutoHideTimer();
}

Engine::Vector2 UINotificationController::Position() const {
    auto* rect = _notificationRect.Get();
    return rect ? rect->GetAnchoredPosition() : Engine::Vector2{};
}

void UINotificationController::SetPosition(Engine::Vector2 position) {
    if (auto* rect = _notificationRect.Get()) rect->SetAnchoredPosition(position);
}

// Past the top edge of the screen, with x unchanged, so the slide is purely vertical.
Engine::Vector2 UINotificationController::HiddenPosition() const {
    return {_originalPosition.x, static_cast<float>(Engine::Screen::Height()) + HIDE_POSTION_Y_OFFSET};
}

void UINotificationController::Init(std::shared_ptr<UIPanelData> data) {
    // Data of another type is refused before anything is touched, so the toast shown so far stays
    // as it was.
    auto toast = std::dynamic_pointer_cast<UINotificationPanelData>(data);
    if (!toast) {
        Engine::Debug::LogWarning("UINotificationController: Invalid data type provided");
        return;
    }
    // The order matters: old timers and flags go first, the text is set before the layout is
    // measured, and the resting place is read before AnimateIn moves the panel to its hidden
    // place.
    ResetState();
    _notificationData = std::move(toast);
    SetupNotification();
    RecalculateOriginalPosition();
    AnimateIn();
    StartAutoHideTimer();
}

void UINotificationController::ResetState() {
    StopAutoHideTimer();
    _isDragging = false;
    _isHiding = false;
    _startDragPosition = {};
}

void UINotificationController::SetupNotification() {
    const auto& data = *_notificationData;
    if (auto* label = _textLabel.Get()) {
        label->SetText(data.text);
        label->SetColor(data.textColor);
    }
    // The icon is null when the toast had none or its download failed.
    if (auto* icon = _iconImage.Get()) icon->SetSprite(data.icon ? data.icon : _defaultIcon);
    if (auto* background = _backgroundImage.Get()) {
        background->SetColor(data.backgroundColor);
        // Rebuilt at once, so that the measuring that follows in Init sees the size that fits the
        // new text.
        if (auto* rect = background->GetGameObject()->GetComponent<Engine::UI::RectTransform>())
            Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
    _autoHideDelay = data.autoHideDelay;
}

void UINotificationController::RecalculateOriginalPosition() {
    auto* rect = _notificationRect.Get();
    if (!rect) return;
    // Brings pending layout up to date, so the position read next is the current one.
    Engine::UI::Canvas::ForceUpdateCanvases();
    const float y = rect->GetAnchoredPosition().y;
    const float height = static_cast<float>(Engine::Screen::Height());
    // A panel reopened while still at its hidden place goes back to rest first.
    if (y < -50.0f || y > height + 50.0f) {
        rect->SetAnchoredPosition(_originalPosition);
        Engine::UI::Canvas::ForceUpdateCanvases();
    }
    // With a screen height of 1080, a y from -50 to 1130 is taken as the new resting place; a
    // panel found at 1200 is first put back to the previous one.
    _originalPosition = rect->GetAnchoredPosition();
}

void UINotificationController::AnimateIn() {
    auto* tween = _animationTween.Get();
    // Without a tween the toast simply stays at its resting place.
    if (!_notificationRect || !tween) return;
    // Moved out of sight right away, so the toast does not flash at rest before the tween's first
    // step.
    SetPosition(HiddenPosition());
    Engine::Ref<UINotificationController> self(this);
    tween->AnimateVector3(
        NotificationInKey, To3(HiddenPosition()), To3(_originalPosition), 0.3f,
        [self](Engine::Vector3 v) {
            if (self) self->SetPosition({v.x, v.y});
        },
        nullptr, _inEaseType);
}

void UINotificationController::StartAutoHideTimer() {
    // A delay of zero or less means no timer: the toast stays until it is clicked or swiped away.
    if (_autoHideDelay <= 0) return;
    StopAutoHideTimer();
    _autoHideCoroutine =
        StartCoroutine(AutoHide(Engine::Ref<UINotificationController>(this), _autoHideDelay));
}

void UINotificationController::StopAutoHideTimer() {
    if (_autoHideCoroutine) StopCoroutine(_autoHideCoroutine);
    _autoHideCoroutine = {};
}

Engine::Routine UINotificationController::AutoHide(Engine::Ref<UINotificationController> self, float delay) {
    auto wait = std::make_shared<Engine::WaitForSeconds>(delay);
    co_yield wait;
    if (self) {
        // Cleared before hiding, because HideNotification stops the timer and would otherwise stop
        // the very routine it is running in.
        self->_autoHideCoroutine = {};
        self->HideNotification();
    }
}

void UINotificationController::HideNotification() {
    // Timer, click and swipe can all ask to hide; the first one wins, so the closing and its
    // onDismiss are not started twice. ResetState lifts the flag for the next toast.
    if (_isHiding) return;
    _isHiding = true;
    StopAutoHideTimer();
    // With nothing to animate, the toast closes immediately.
    if (!_notificationRect || !_animationTween) {
        CloseNotification();
        return;
    }
    Engine::Ref<UINotificationController> self(this);
    AnimateOut([self] {
        if (self) self->CloseNotification();
    });
}

// Needs a live `_animationTween`, which HideNotification has checked. It starts from the current
// position, so a swiped toast goes on from where it was let go.
void UINotificationController::AnimateOut(std::function<void()> onComplete) {
    Engine::Ref<UINotificationController> self(this);
    _animationTween->AnimateVector3(
        "notification_out_" + std::to_string(GetInstanceID()), To3(Position()), To3(HiddenPosition()),
        _outAnimationDuration,
        [self](Engine::Vector3 v) {
            if (self) self->SetPosition({v.x, v.y});
        },
        std::move(onComplete), _outEaseType);
}

void UINotificationController::ReturnToOriginalPosition() {
    auto* tween = _animationTween.Get();
    if (!tween) return;
    Engine::Ref<UINotificationController> self(this);
    tween->AnimateVector3(
        NotificationInKey, To3(Position()), To3(_originalPosition), _inAnimationDuration,
        [self](Engine::Vector3 v) {
            if (self) self->SetPosition({v.x, v.y});
        },
        nullptr, _inEaseType);
}

void UINotificationController::CloseNotification() {
    if (_notificationData && _notificationData->onDismiss) {
        // Called through a copy, which stays valid even if the callback replaces or releases the
        // toast's data.
        auto onDismiss = _notificationData->onDismiss;
        onDismiss();
    }
    auto* manager = Engine::GameObject::FindObjectOfType<UIManager>();
    auto* panel = GetGameObject()->GetComponent<UIPanel>();
    // The manager closes the panel; without a manager or a panel component the object is just
    // switched off.
    if (manager && panel)
        manager->ClosePanel(panel, false);
    else
        GetGameObject()->SetActive(false);
}

// A toast held under the finger does not time out; releasing it starts the full delay again.
void UINotificationController::OnPointerDown(Engine::UI::PointerEventData&) {
    StopAutoHideTimer();
}

void UINotificationController::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    // Counts as a click if nothing was dragged, the toast is not already leaving, and the pointer
    // was released over it.
    if (!_isDragging && !_isHiding && !eventData.dragging &&
        Engine::UI::RectTransformUtility::RectangleContainsScreenPoint(
            _notificationRect.Get(), eventData.position, eventData.pressEventCamera))
        OnNotificationClicked();
    StartAutoHideTimer();
}

void UINotificationController::OnNotificationClicked() {
    if (_notificationData && _notificationData->onClick) {
        auto onClick = _notificationData->onClick;
        onClick();
    }
    HideNotification();
}

void UINotificationController::OnBeginDrag(Engine::UI::PointerEventData&) {
    if (_isHiding) return;
    _isDragging = true;
    // Kept so that OnEndDrag can measure the whole swipe.
    _startDragPosition = Position();
    StopAutoHideTimer();
}

void UINotificationController::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (_isHiding || !_isDragging || !_notificationRect || !_isSwipeEnabled) return;
    const Engine::Vector2 now = Position();
    // Only y follows the pointer. Resting at 100, a move of +8 gives 108, while a move of -5 would
    // give 95 and is ignored.
    const float y = now.y + eventData.delta.y;
    // Up only: it never goes below its resting place.
    if (y > _originalPosition.y) SetPosition({now.x, y});
}

void UINotificationController::OnEndDrag(Engine::UI::PointerEventData&) {
    if (_isHiding || !_isDragging || !_isSwipeEnabled) return;
    _isDragging = false;
    // With a threshold of 50, a toast dragged from 100 to 160 is hidden, while one let go at 140
    // slides back and gets its full delay again.
    if (Position().y - _startDragPosition.y > _swipeThreshold) {
        HideNotification();
    } else {
        ReturnToOriginalPosition();
        StartAutoHideTimer();
    }
}

// The text goes into the shared data as well as the label, so both stay in step. The timer
// restarts to give the new text the full delay.
void UINotificationController::UpdateTextAndResetTimer(const std::string& text) {
    if (_notificationData) _notificationData->text = text;
    if (auto* label = _textLabel.Get()) label->SetText(text);
    StopAutoHideTimer();
    if (_notificationData && _notificationData->autoHideDelay > 0) StartAutoHideTimer();
}

} // namespace TessorinSDK
