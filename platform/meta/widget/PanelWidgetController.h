/*
 * Joins the floating card's settings, pointer handlers, placement and animations in one panel
 * controller. The public fields come first because the template builder fills most of them by
 * name; the private part holds what changes while the widget runs. Balance amounts, the drag, the
 * glide target and the label's cycle each have their own state, and the read-only getters expose
 * much of it. Animations are declared as static routines that receive a Ref to the controller, and
 * the longer-lived ones have handles so that they can be stopped and replaced.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "core/ui/UIPanel.h"
#include "meta/MetaService.h"
#include "meta/widget/NotificationIcon.h"
#include "meta/widget/PanelWidgetItem.h"
#include "meta/widget/WidgetFocusManager.h"

namespace VereRider {
// A declaration is enough because the class is held here through shared_ptr; code that calls into
// the manager has to include its full header.
class GSUINumberManager;
}

namespace TessorinSDK {

// This type and the next appear here just as arguments of shared_ptr and Ref, which keeps their
// headers out of every file that includes this one.
class UIGameEvent;
class UISafeArea;

// Adds no fields to UIPanelData; it gives the panel a data type of its own.
struct PanelWidgetData : UIPanelData {};

// Where the new-coins label is in its cycle.
enum class CoinLabelState : int32_t { Hidden = 0, Showing = 1, Visible = 2, Hiding = 3 };

// The floating coin widget ("PanelWidget"): a card on the left or right edge of the safe area that
// shows one item at a time in a masked strip, is dragged along and across the edges, extends into
// a column of all items, animates a new-coins label on balance updates, and opens the booster
// panel, the cash-out sheet or the companion app when tapped.
class PanelWidgetController : public UIPanelController,
                              public Engine::UI::IPointerDownHandler,
                              public Engine::UI::IDragHandler,
                              public Engine::UI::IPointerUpHandler,
                              public WidgetFocusOwner {
public:
    // kPositionXKey and kPositionYKey are this text plus a suffix, but they are spelled out
    // separately, so a change here does not reach them.
    static constexpr const char* WIDGET_POSITION_KEY = "WidgetUIPosition";
    // The stem of kFromBottomKey, which likewise repeats the text in full.
    static constexpr const char* WIDGET_POSITION_RELATIVE_KEY = "WidgetUIPositionRelative";
    // The stored keys; their texts are a contract with earlier installs.
    static constexpr const char* kPositionXKey = "WidgetUIPosition_x";
    static constexpr const char* kPositionYKey = "WidgetUIPosition_y";
    static constexpr const char* kFromBottomKey = "WidgetUIPositionRelative_fromBottom";
    static constexpr float INITIAL_OFFSET_FROM_BOTTOM = 30.0f;
    static constexpr float INITIAL_DELAY_TIME = 0.5f;
    static constexpr float SLIDE_ANIMATION_TIME = 0.3f;
    static constexpr float HIDDEN_Y_POSITION = 0.0f;
    // The template hangs a 70 unit high label from the card's top edge. At 0 it lies wholly behind
    // the card; at 60 it stands 60 units above the edge, with its last 10 still covered, so no gap
    // opens between label and card.
    static constexpr float VISIBLE_Y_POSITION = 60.0f;
    static constexpr float CASHOUT_CHECK_INTERVAL = 1.0f;
    // Drags keep this far from the parent's top and bottom.
    static constexpr float kDragEdgeMargin = 50.0f;
    // Equal to the default _itemHeight and to the template's card height, so a mask of this height
    // shows exactly one item. The three values are separate constants and have to be changed
    // together.
    static constexpr float kCollapsedMaskHeight = 200.0f;
    // The template binds the number labels under these two ids. An amount set under another id
    // would not reach them.
    static constexpr const char* NUMBER_KEY_COIN = "widgetCoinBalance";
    static constexpr const char* NUMBER_KEY_NEW_COIN = "widgetNewCoinBalance";

    // Template-set references and settings.
    std::shared_ptr<UIGameEvent> _uiEvent;
    // BuildPanelWidget does not fill this field or _debugStateText, so both are still unset when
    // it returns.
    Engine::Ref<MetaService> _metaService;
    Engine::Ref<UISafeArea> _parentSafeArea;
    Engine::Ref<Engine::GameObject> _widgetObject;
    Engine::Ref<Engine::UI::RectTransform> _imageBackground;
    Engine::Ref<Engine::UI::RectTransform> _extensionArea;
    // The handle's button; its taps extend and collapse (listeners do not survive a template's copy).
    Engine::Ref<Engine::UI::Button> _extensionButton;
    Engine::Ref<Engine::UI::RectTransform> _newCoinAmountLabel;
    std::shared_ptr<VereRider::GSUINumberManager> _numberManager;
    // Filled in the order in which the slots are stacked, from the top down: 0 is the coin
    // balance, 1 the booster and 2 the cash-out. Adding or reordering slots shifts these indices.
    std::vector<Engine::Ref<PanelWidgetItem>> _items;
    Engine::Ref<Engine::UI::VerticalLayoutGroup> _itemsLayout;
    // The template reads this once while it builds the slots, so a later change does not resize
    // slots that already exist. Three slots of 200 make a strip 600 high.
    float _itemHeight = 200.0f;
    float _focusAnimationDuration = 0.3f;
    Engine::Ref<Engine::GameObject> _maskContainer;
    float _extendAnimationDuration = 0.25f;
    Engine::Ref<WidgetFocusManager> _widgetFocusManager;
    Engine::Ref<Engine::UI::Text> _debugStateText;
    bool _showDebugState = false;
    // The widget's own badge: the count of pending item states.
    Engine::Ref<::NotificationIcon> _notificationIcon;
    float _smoothTime = 0.05f;
    // Infinity puts no cap on the speed; a finite value would make long moves take longer.
    float _maxSpeed = std::numeric_limits<float>::infinity();
    float _coinLabelShowDuration = 2.0f;
    float _coinLabelAnimationTime = 0.3f;
    // A factor on the label's normal scale of 1, so 1.2 means a peak 20 percent larger.
    float _punchScaleAmount = 1.2f;
    float _punchAnimationTime = 0.2f;

    void Init(std::shared_ptr<UIPanelData> data) override;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnWidgetClicked(Engine::UI::PointerEventData* eventData);

    // Asks for the opposite of the stored flag, so repeated calls alternate just as far as
    // ExtendsContainer keeps that flag up to date.
    void ToggleExtendsContainer() { ExtendsContainer(!_isContainerExtended); }
    void ExtendsContainer(bool extends);
    void SetItemFocus(int index);

    void OnBalanceUpdated(BalanceData* balance);
    void OnCashoutDataUpdated(CashoutDataInfo* data);
    void OnSafeAreaChanged();
    void OnWidgetFocusChanged(int index);
    void OnActiveStatesChanged();

    void TestWidgetFocusScenario(int scenario);
    void DebugWidgetFocusState();
    void SetDebugStateVisible(bool visible);
    void ToggleDebugState() { SetDebugStateVisible(!_showDebugState); }

    WidgetFocusManager* GetWidgetFocusManager() const override;
    int GetActiveNonDefaultCoinWidgetCount() const;

    // Placement in the parent's local coordinates.
    Engine::Vector2 GetDefaultInitialPosition() const;
    Engine::Vector2 LoadSavedPosition() const;
    void InitializePosition();
    void SavePosition(Engine::Vector2 position);

    // Run-time state, read by tests and the debug panel.
    bool IsContainerExtended() const { return _isContainerExtended; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsSlidingIn() const { return _isSlidingIn; }
    bool IsAnimatingWidgetPosition() const { return _isAnimatingWidgetPosition; }
    int CurrentFocusIndex() const { return _currentFocusIndex; }
    Engine::Vector2 TargetPosition() const { return _targetPosition; }
    CoinLabelState GetCoinLabelState() const { return _coinLabelState; }
    // Whole 64-bit amounts.
    int64_t LatestCoinBalance() const { return _latestCoinBalance; }
    int64_t AccumulatedCoinAmount() const { return _accumulatedCoinAmount; }
    int64_t PendingCoinAdded() const { return _pendingCoinAdded; }
    bool WasCashoutReady() const { return _wasCashoutReady; }
    // Tells whether a routine handle is held, not what the check found; WasCashoutReady reports
    // the readiness flag.
    bool IsCashoutCheckStarted() const { return static_cast<bool>(_cashoutCheck); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The members have no initial values, so a local Edges holds garbage until GetEdges has filled
    // it. Read it only after GetEdges has returned true.
    struct Edges {
        float left, right, centreX, bottom, top, centreY;
    };
    // The card's reachable x and y range in the parent; nothing without both rectangles.
    bool GetEdges(Edges& edges) const;

    void ResolveWidgetToggleState();
    void ApplyWidgetItemToggles();
    void UpdateExtensionAreaVisibility();
    void SetUpFocusManager();
    void UpdateNotificationVisibility(bool isExtended);
    void UpdateImageBackgroundPosition(Engine::Vector2 position);
    void TakeCurrentBalance();
    bool ItemEnabled(const PanelWidgetItem* item) const;
    float MaskHeight() const;
    void SetMaskHeight(float height);
    void SetBackgroundHeight(float height);
    void SetNumber(const char* id, int64_t value);
    // Takes the handle by reference, so that the member itself can be cleared and not just a copy
    // of it.
    void StopRoutine(Engine::Coroutine& routine);

    // Animations and the label.
    void StartCoinLabelAnimation();
    void StartCoinLabelVisible();
    void ApplyPendingNewCoinToNumber();
    void ApplyPunchScale();
    void OnLabelHidden();

    PanelWidgetItem* ResolveClickedItem(Engine::UI::PointerEventData* eventData);

    // Static, with the controller passed as a Ref by value: the coroutine keeps its own copy of
    // that reference and can test it after a wait. A member coroutine would hold a bare this,
    // which says nothing about whether the object still exists.
    static Engine::Routine PlacementRoutine(Engine::Ref<PanelWidgetController> self);
    static Engine::Routine SlideInAnimation(Engine::Ref<PanelWidgetController> self);
    static Engine::Routine AnimateItemsLayoutOffset(Engine::Ref<PanelWidgetController> self, int index);
    static Engine::Routine AnimateItemsAnchoredPosition(Engine::Ref<PanelWidgetController> self,
                                                        Engine::Ref<Engine::UI::RectTransform> target,
                                                        Engine::Vector2 to, float duration);
    static Engine::Routine AnimateMaskHeight(Engine::Ref<PanelWidgetController> self, float fromHeight,
                                             float toHeight, float duration);
    static Engine::Routine AnimateWidgetAnchoredPosition(Engine::Ref<PanelWidgetController> self,
                                                         Engine::Vector2 to, float duration);
    // Show-and-hold from the slide up, or the hold alone; the hide follows as its last step.
    static Engine::Routine CoinLabelRoutine(Engine::Ref<PanelWidgetController> self, bool slideUp);
    static Engine::Routine PunchRoutine(Engine::Ref<PanelWidgetController> self);
    static Engine::Routine CashoutCheckRoutine(Engine::Ref<PanelWidgetController> self);

    Engine::Ref<Engine::UI::RectTransform> _widgetRectTransform;
    Engine::Ref<Engine::UI::RectTransform> _parentRectTransform;
    Engine::Ref<Engine::UI::RectTransform> _itemsLayoutRectTransform;
    Engine::Ref<Engine::UI::RectTransform> _maskRectTransform;
    float _maskInitialHeight = 0.0f;
    Engine::Vector2 _itemsLayoutAnchoredPositionBeforeExtend;
    Engine::Vector2 _widgetAnchoredPositionBeforeExtend;
    // A separate handle for each of these routines lets one be stopped or restarted without
    // disturbing the others.
    Engine::Coroutine _maskResize;
    Engine::Coroutine _itemsPosition;
    Engine::Coroutine _widgetMove;
    Engine::Coroutine _itemsLayoutOffset;
    Engine::Coroutine _coinLabelRoutine;
    Engine::Coroutine _cashoutCheck;
    bool _isAnimatingWidgetPosition = false;
    bool _isContainerExtended = false;
    Engine::Vector2 _dragStartPosition;
    Engine::Vector2 _widgetStartPosition;
    // Two flags, because a press that has not moved must be told apart from a drag.
    bool _isDragging = false;
    bool _hasDragged = false;
    Engine::Vector2 _targetPosition;
    Engine::Vector2 _velocity;
    bool _isInitialized = false;
    bool _isSlidingIn = false;
    // Starts at -1, which is no index into _items, so the first real focus differs from the stored
    // one.
    int _currentFocusIndex = -1;
    bool _wasCashoutReady = false;
    bool _coinBalanceWidgetEnabled = true;
    bool _cashoutWidgetEnabled = true;
    bool _coinBoosterWidgetEnabled = true;
    // Matches the template, which places the label at y 0, its hidden position.
    CoinLabelState _coinLabelState = CoinLabelState::Hidden;
    int64_t _latestCoinBalance = 0;
    int64_t _accumulatedCoinAmount = 0;
    int64_t _pendingCoinAdded = 0;
    bool _awake = false;
};

} // namespace TessorinSDK
