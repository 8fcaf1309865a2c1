#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/Clock.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/EventSystem.h"
#include "core/ui/AnimationTween.h"
#include "core/ui/UIPanel.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class RectTransform;
class Text;
} // namespace Engine::UI

namespace TessorinSDK {

class UIButtonExtension;
class UIManager;

// The cash-out sheet "PanelCashoutSheet": slides up from below the screen with the earnings and
// the cash-out button when cash-out is ready, else the coin balance and a countdown to the next
// cash-out; dragged down far enough it slides away.
class UICashoutController : public UIPanelController,
                            public Engine::UI::IBeginDragHandler,
                            public Engine::UI::IDragHandler,
                            public Engine::UI::IEndDragHandler {
public:
    struct UICashoutPanelData : UIPanelData {
        bool isCashoutReady = false;
        // UTC: a countdown against local time is an hour off across a clock change.
        Engine::Clock::TimePoint nextCashoutTime{};
        std::string coinBalanceText;
        std::string cashoutAmountText;
        // Empty: the button opens the companion app.
        std::string cashoutDeepLink;
        std::function<void()> onCashoutClick;
        std::function<void()> onGetLaterClick;
    };

    static constexpr const char* PanelName = "PanelCashoutSheet";
    static constexpr const char* TweenKey = "BottomSheet";

    Engine::Ref<UIPanel> _panel;
    Engine::Ref<Engine::UI::RectTransform> _sheetRect;
    Engine::Ref<AnimationTween> _animationTween;
    Engine::Ref<Engine::GameObject> _cashoutReadyContent;
    Engine::Ref<Engine::GameObject> _cashoutPendingContent;
    Engine::Ref<Engine::UI::Text> _totalEarningsText;
    Engine::Ref<Engine::UI::Text> _coinBalanceText;
    Engine::Ref<Engine::UI::Text> _countdownText;
    Engine::Ref<UIButtonExtension> _cashoutButton;
    Engine::Ref<UIButtonExtension> _getLaterButton;
    float _animationDuration = 0.3f;
    AnimationTween::EaseType _showEaseType = AnimationTween::EaseType::EaseOut;
    AnimationTween::EaseType _hideEaseType = AnimationTween::EaseType::EaseIn;
    // Fraction of the sheet's height a drag must pass to dismiss it.
    float _dismissThreshold = 0.3f;

    void Init(std::shared_ptr<UIPanelData> data) override;
    void SetData(std::shared_ptr<UIPanelData> data) override;

    // The service's current records as ready data (the countdown has ended).
    void RefreshFromService();
    static std::string GetCurrencySymbol(const std::string& currencyCode);
    // "{h}h {m}m" from an hour on, else "{m}m {s}s"; "0s" once nothing is left.
    static std::string FormatCountdown(Engine::Clock::TimePoint::duration remaining);

    void OnCashoutButtonClicked();
    void OnGetLaterButtonClicked();
    void Dismiss();
    void ClosePanel();

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;

    const std::shared_ptr<UICashoutPanelData>& Data() const { return _data; }
    bool IsAnimating() const { return _isAnimating; }
    bool IsDragging() const { return _isDragging; }
    bool IsCountdownRunning() const { return _countdown.IsRunning(); }
    Engine::Vector2 OpenPosition() const { return _openPosition; }
    Engine::Vector2 ClosedPosition() const { return _closedPosition; }
    float SheetHeight() const { return _sheetHeight; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateUI();
    void CachePositions();
    void SlideIn(std::function<void()> onComplete);
    void SlideOut(std::function<void()> onComplete);
    void SnapToOpen();
    void StartCountdownIfNeeded();
    void StopCountdown();
    void MoveTo(Engine::Vector2 from, Engine::Vector2 to, float duration, AnimationTween::EaseType ease,
                std::function<void()> onComplete);
    Engine::Vector2 Position() const;
    void SetPosition(Engine::Vector2 position);
    static Engine::Routine Countdown(Engine::Ref<UICashoutController> self);

    std::shared_ptr<UICashoutPanelData> _data;
    Engine::Vector2 _openPosition;
    Engine::Vector2 _closedPosition;
    float _sheetHeight = 0.0f;
    Engine::Coroutine _countdown;
    bool _isDragging = false;
    bool _isAnimating = false;
    Engine::Ref<UIManager> _uiManager;
};

using UICashoutPanelData = UICashoutController::UICashoutPanelData;

} // namespace TessorinSDK
