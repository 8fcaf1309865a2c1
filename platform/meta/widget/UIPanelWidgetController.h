#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "core/ui/UIPanel.h"
#include "core/ui/UISafeArea.h"
#include "meta/MetaService.h"

namespace VereRider {
class GSUINumberManager;
}

namespace TessorinSDK {

struct UIPanelWidgetData : UIPanelData {};

// The single-balance card ("PanelWidgetUI"): the platform balance on a card against the left or
// right edge, dragged along the edges, a new-coins label that slides up over it while coins
// arrive, and a tap that opens the companion app. Positions are the card's anchored position,
// which the template anchors on its parent's pivot, so they are in the parent's local space.
class UIPanelWidgetController : public UIPanelController,
                                public Engine::UI::IPointerDownHandler,
                                public Engine::UI::IDragHandler,
                                public Engine::UI::IPointerUpHandler {
public:
    // Stored keys: "WidgetPosition_x", "WidgetPosition_y", "WidgetPositionRelative_fromBottom".
    static constexpr const char* WIDGET_POSITION_KEY = "WidgetPosition";
    static constexpr const char* WIDGET_POSITION_RELATIVE_KEY = "WidgetPositionRelative";
    static constexpr float INITIAL_OFFSET_FROM_BOTTOM = 30.0f;
    static constexpr float INITIAL_DELAY_TIME = 0.5f;
    static constexpr float SLIDE_ANIMATION_TIME = 0.3f;
    static constexpr float HIDDEN_Y_POSITION = 60.0f;
    static constexpr float VISIBLE_Y_POSITION = 120.0f;
    static constexpr const char* NUMBER_KEY_COIN = "widgetCoin";
    static constexpr const char* NUMBER_KEY_NEW_COIN = "widgetNewCoin";

    enum class CoinLabelState : int32_t { Hidden = 0, Showing = 1, Visible = 2, Hiding = 3 };

    // Set on the template only.
    Engine::Ref<MetaService> _metaService;
    Engine::Ref<UISafeArea> _parentSafeArea;
    Engine::Ref<Engine::GameObject> _widgetObject;
    Engine::Ref<Engine::UI::RectTransform> _imageBackground;
    // Its text is written by the kit's number display, not by this controller.
    Engine::Ref<Engine::UI::Text> _newCoinAmountLabel;
    std::shared_ptr<VereRider::GSUINumberManager> _numberManager;
    float _smoothTime = 0.05f;
    float _maxSpeed = std::numeric_limits<float>::infinity();
    float _coinLabelShowDuration = 2.0f;
    float _coinLabelAnimationTime = 0.3f;
    float _punchScaleAmount = 1.2f;
    float _punchAnimationTime = 0.2f;

    void Init(std::shared_ptr<UIPanelData> data) override;
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnBalanceUpdated(BalanceData* balance);
    void OnSafeAreaChanged();

    // The saved position (the default one when nothing is saved) and the default position,
    // against the parent's present rectangle.
    Engine::Vector2 LoadSavedPosition() const;
    Engine::Vector2 GetDefaultInitialPosition() const;

    CoinLabelState LabelState() const { return _coinLabelState; }
    // Whole 64-bit amounts: a balance above 2^31 is held as it is.
    int64_t LatestCoinBalance() const { return _latestCoinBalance; }
    int64_t AccumulatedCoinAmount() const { return _accumulatedCoinAmount; }
    Engine::Vector2 TargetPosition() const { return _targetPosition; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsSlidingIn() const { return _isSlidingIn; }

    // Card geometry in the parent's local space (0 without the rectangles).
    float LeftX() const;
    float RightX() const;
    float CenterX() const;
    float BottomY() const;
    float TopY() const;

    // `value` within lower…upper, the lower bound winning when the range is crossed (a parent
    // shorter than the card), where std::clamp would be undefined.
    static float ClampLowerFirst(float value, float lower, float upper);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializePosition();
    void SavePosition(Engine::Vector2 position);
    void UpdateImageBackgroundPosition(Engine::Vector2 position);
    void OnWidgetClicked();
    void SetNumber(const char* id, int64_t value);
    Engine::UI::RectTransform* LabelRect() const;
    bool CanRunRoutines() const;
    void StartCoinLabelAnimation();
    void RestartVisible();
    void ApplyPunchScale();

    static Engine::Routine PlacementRoutine(Engine::Ref<UIPanelWidgetController> self);
    static Engine::Routine SlideInAnimation(Engine::Ref<UIPanelWidgetController> self);
    static Engine::Routine CoinLabelShowAndHold(Engine::Ref<UIPanelWidgetController> self);
    static Engine::Routine CoinLabelVisible(Engine::Ref<UIPanelWidgetController> self);
    static Engine::Routine CoinLabelHide(Engine::Ref<UIPanelWidgetController> self);
    // Slides the new-coins label from `from` to `to` over the label's animation time.
    static Engine::Routine SlideCoinLabel(Engine::Ref<UIPanelWidgetController> self, Engine::Vector2 from,
                                          Engine::Vector2 to);
    static Engine::Routine Punch(Engine::Ref<UIPanelWidgetController> self);

    Engine::Ref<Engine::UI::RectTransform> _widgetRectTransform;
    Engine::Ref<Engine::UI::RectTransform> _parentRectTransform;
    Engine::Vector2 _dragStartPosition;
    Engine::Vector2 _widgetStartPosition;
    bool _isDragging = false;
    bool _hasDragged = false;
    Engine::Vector2 _targetPosition;
    Engine::Vector2 _velocity;
    bool _isInitialized = false;
    bool _isSlidingIn = false;
    CoinLabelState _coinLabelState = CoinLabelState::Hidden;
    int64_t _accumulatedCoinAmount = 0;
    int64_t _latestCoinBalance = 0;
    Engine::Coroutine _coinLabelRoutine;
};

} // namespace TessorinSDK
