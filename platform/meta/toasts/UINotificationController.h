/*
 * Declares a panel controller that also receives pointer and drag events, so one object holds a
 * toast's data, its movement and its timed closing. Init takes the base panel data, while the
 * controller keeps a shared pointer to the derived notification type. The public fields hold scene
 * references and tuning values; drag, hiding and timer state is private. Data, IsHiding and
 * OriginalPosition give other code a read of that state.
 */
#pragma once

#include <memory>
#include <string>

#include "Engine/Math.h"
#include "Engine/Routine.h"
#include "Engine/UI/EventSystem.h"
#include "core/ui/AnimationTween.h"
#include "core/ui/UIPanel.h"
#include "meta/toasts/UINotificationPanelData.h"

namespace Engine::UI {
// These types appear below just as Ref arguments, so forward declarations are enough here; code
// that calls their methods needs the full headers.
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI

namespace TessorinSDK {

// The toast panel: slides in at the top, hides after the toast's time, by a tap or an upward swipe.
class UINotificationController : public UIPanelController,
                                 public Engine::UI::IBeginDragHandler,
                                 public Engine::UI::IDragHandler,
                                 public Engine::UI::IEndDragHandler,
                                 public Engine::UI::IPointerDownHandler,
                                 public Engine::UI::IPointerUpHandler {
public:
    static constexpr const char* NotificationInKey = "NotificationIn";
    static constexpr float HIDE_POSTION_Y_OFFSET = 100.0f;

    Engine::Ref<Engine::UI::Image> _backgroundImage;
    Engine::Ref<Engine::UI::Image> _iconImage;
    Engine::Ref<Engine::UI::Text> _textLabel;
    Engine::Ref<Engine::UI::RectTransform> _notificationRect;
    bool _isSwipeEnabled = false;
    float _swipeThreshold = 100.0f;
    float _swipeSpeed = 10.0f;
    Engine::Ref<AnimationTween> _animationTween;
    float _inAnimationDuration = 0.3f;
    AnimationTween::EaseType _inEaseType = AnimationTween::EaseType::EaseOut;
    float _outAnimationDuration = 0.3f;
    AnimationTween::EaseType _outEaseType = AnimationTween::EaseType::EaseIn;
    Engine::UI::SpriteRef _defaultIcon;

    void Init(std::shared_ptr<UIPanelData> data) override;
    void UpdateTextAndResetTimer(const std::string& text);
    void HideNotification();
    void OnNotificationClicked();
    void CloseNotification();

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

    // Returns a reference to the member pointer, not a copy. A caller that needs the toast's data
    // to outlive a change of the member must copy the shared pointer.
    const std::shared_ptr<UINotificationPanelData>& Data() const { return _notificationData; }
    bool IsHiding() const { return _isHiding; }
    Engine::Vector2 OriginalPosition() const { return _originalPosition; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResetState();
    void SetupNotification();
    void RecalculateOriginalPosition();
    void AnimateIn();
    void AnimateOut(std::function<void()> onComplete);
    void ReturnToOriginalPosition();
    void StartAutoHideTimer();
    void StopAutoHideTimer();
    Engine::Vector2 HiddenPosition() const;
    Engine::Vector2 Position() const;
    void SetPosition(Engine::Vector2 position);
    // Static, with the controller passed as a Ref: the coroutine's frame then carries no bare this
    // and can test self after a wait.
    static Engine::Routine AutoHide(Engine::Ref<UINotificationController> self, float delay);

    std::shared_ptr<UINotificationPanelData> _notificationData;
    Engine::Vector2 _startDragPosition;
    Engine::Vector2 _originalPosition;
    bool _isDragging = false;
    bool _isHiding = false;
    Engine::Coroutine _autoHideCoroutine;
    float _autoHideDelay = 0.0f;
};

} // namespace TessorinSDK
