/*
 * Runs the floating coin widget: a card that rests at the left or right edge, can be dragged, and
 * extends to show its items. Awake filters the items, subscribes to the service and registers item
 * indexes with the focus manager; Start then places the card and slides it in. Pointer handlers
 * write just _targetPosition, and Update glides the card there. Coroutines move the card, mask,
 * item list and coin label, while flags such as _isSlidingIn and _isContainerExtended keep Update
 * and input from interfering. The order of _items matters throughout, because focus, badges and
 * layout offsets use its indexes.
 */
#include "meta/widget/PanelWidgetController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UISafeArea.h"
#include "kit/variables/BaseVariable.h"
#include "meta/MetaServiceUtilities.h"
#include "meta/cashout/UICashoutController.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/widget/CashoutWidget.h"
#include "meta/widget/CoinBalanceWidget.h"
#include "meta/widget/CoinBoosterWidget.h"
#include "meta/widget/NotificationIcon.h"
#include "meta/widget/WidgetFocusManager.h"

namespace TessorinSDK {

namespace {

using Engine::Vector2;
using Engine::UI::RectTransform;

constexpr const char* kTag = "[PanelWidgetController] ";
// Floor for the durations of the extend and focus moves. With a duration of 0 their loops would
// not run at all; with this floor they take a step, and the first frame of normal length already
// reaches the end.
constexpr float kMinMoveDuration = 0.0001f;

void Log(const std::string& message, const std::string& level = "log") {
    TessorinMeta::Log(kTag + message, level);
}

const char* Flag(bool value) {
    return value ? "True" : "False";
}
const char* Presence(const void* p) {
    return p ? "not null" : "null";
}
std::string Num(float value) {
    return FelsorSDK::Variables::detail::FloatText(value);
}

// Maps elapsed time to an eased share from 0 to 1, slow at both ends. At 0.075 of 0.3 seconds t is
// 0.25 and the result 0.0625 * 2.5 = 0.15625; at half time it is 0.5. The clamp keeps a long last
// frame from overshooting, and a duration of 0 or less gives 1.
float SmoothStep(float elapsed, float duration) {
    const float t = std::clamp(duration > 0 ? elapsed / duration : 1.0f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A dynamic_cast of null gives null, so this and the two tests below answer false for a missing
// item and callers need no check of their own.
bool IsCoinBalance(const PanelWidgetItem* item) {
    return dynamic_cast<const CoinBalanceWidget*>(item);
}
bool IsCashout(const PanelWidgetItem* item) {
    return dynamic_cast<const CashoutWidget*>(item);
}
bool IsBooster(const PanelWidgetItem* item) {
    return dynamic_cast<const CoinBoosterWidget*>(item);
}

// For log messages. A null item also ends up with the base name, so that name in the log does not
// prove that an item was there.
std::string TypeName(const PanelWidgetItem* item) {
    if (IsCoinBalance(item)) return "CoinBalanceWidget";
    if (IsCashout(item)) return "CashoutWidget";
    if (IsBooster(item)) return "CoinBoosterWidget";
    return "PanelWidgetItem";
}

// Mirrors by sign and keeps the size: a scale of 0.8 with sign -1 becomes -0.8, and a second call
// with -1 changes nothing.
void SetScaleX(RectTransform* rect, float sign) {
    if (!rect) return;
    Engine::Vector3 scale = rect->GetLocalScale();
    scale.x = std::abs(scale.x) * sign;
    // Zero has no size to keep, so it becomes a full scale of 1 in the wanted direction.
    if (scale.x == 0) scale.x = sign;
    // The glide applies this every frame at rest: an unchanged scale must not mark the canvas dirty.
    if (scale.x != rect->GetLocalScale().x) rect->SetLocalScale(scale);
}

} // namespace

// --- Wake, toggles, placement -------------------------------------------------------------------

void PanelWidgetController::ResolveWidgetToggleState() {
    // A service that is already set is kept; the root is asked just when there is none, so
    // repeated calls can pick up a service that was not available earlier.
    if (!_metaService) {
        if (TessorinMeta* root = TessorinMeta::Instance())
            _metaService = root->GetService<MetaService>(false);
    }
    MetaService* service = _metaService.Get();
    if (service && service->Settings()) {
        const MetaSettings* settings = service->Settings();
        _coinBalanceWidgetEnabled = settings->WidgetCoinBalanceEnabled;
        _cashoutWidgetEnabled = settings->WidgetCashOutEnabled;
        _coinBoosterWidgetEnabled = settings->WidgetCoinBoosterEnabled;
        return;
    }
    Log("MetaService or Settings is null, using default enabled state (true)", "warning");
    // Without settings all three kinds count as enabled, so a missing configuration hides nothing.
    _coinBalanceWidgetEnabled = _cashoutWidgetEnabled = _coinBoosterWidgetEnabled = true;
}

bool PanelWidgetController::ItemEnabled(const PanelWidgetItem* item) const {
    if (IsCoinBalance(item)) return _coinBalanceWidgetEnabled;
    if (IsCashout(item)) return _cashoutWidgetEnabled;
    if (IsBooster(item)) return _coinBoosterWidgetEnabled;
    return true; // an item of no kind is always kept
}

// Switches items on or off by kind and shrinks _items to the enabled ones, dropping null entries
// too. The indexes move with it: in a list of balance, cash-out and booster, switching cash-out
// off moves the booster from 2 to 1. Anything that stores an index must therefore do so after
// this. A dropped item is not put back by a later call.
void PanelWidgetController::ApplyWidgetItemToggles() {
    ResolveWidgetToggleState();
    if (_items.empty()) return;
    std::vector<Engine::Ref<PanelWidgetItem>> kept;
    for (const auto& ref : _items) {
        PanelWidgetItem* item = ref.Get();
        if (!item) continue;
        const bool enabled = ItemEnabled(item);
        item->GetGameObject()->SetActive(enabled);
        if (enabled) kept.emplace_back(item);
    }
    // The layout can hold items that are not listed in _items, or were dropped by an earlier call.
    // This pass switches those off as well when their kind is disabled; it does not switch any on.
    if (auto* layout = _itemsLayout.Get()) {
        Engine::Transform* parent = layout->GetGameObject()->GetTransform();
        for (int i = parent->ChildCount() - 1; i >= 0; --i) {
            Engine::GameObject* child = parent->GetChild(i)->GetGameObject();
            auto* item = child->GetComponent<PanelWidgetItem>();
            if (item && (IsCoinBalance(item) || IsCashout(item) || IsBooster(item)) && !ItemEnabled(item))
                child->SetActive(false);
        }
    }
    _items = std::move(kept);
    if (auto* rect = _itemsLayoutRectTransform.Get())
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void PanelWidgetController::Init(std::shared_ptr<UIPanelData> data) {
    // Null data is refused before the base class sees it, and the toggles and layout stay as they
    // are.
    if (!data) return;
    UIPanelController::Init(std::move(data));
    ResolveWidgetToggleState();
    ApplyWidgetItemToggles();
    UpdateExtensionAreaVisibility();
}

// The order of the steps matters: toggles and the service come first, then the hand-over to the
// items, then the filtering of _items. The focus index and the focus manager follow, since both
// depend on the final list.
void PanelWidgetController::Awake() {
    if (auto* button = _extensionButton.Get()) {
        // Remove before Add, here and for the other events, keeps one registration per handler. A
        // double one on this button would toggle twice per tap and so undo itself.
        button->onClick.Remove({this, &PanelWidgetController::ToggleExtendsContainer});
        button->onClick.Add({this, &PanelWidgetController::ToggleExtendsContainer});
    }
    ResolveWidgetToggleState();
    // Items made without the service get the widget's; enabling them again lets them subscribe.
    auto handOver = [this](PanelWidgetItem* item, Engine::Ref<MetaService>& service) {
        // Leaves alone an item that already has a service, and does nothing when the widget has
        // none to give.
        if (service || !_metaService) return;
        item->GetGameObject()->SetActive(false);
        service = _metaService;
        item->GetGameObject()->SetActive(true);
    };
    for (const auto& ref : _items) {
        if (auto* cashout = dynamic_cast<CashoutWidget*>(ref.Get())) handOver(cashout, cashout->_metaService);
        if (auto* booster = dynamic_cast<CoinBoosterWidget*>(ref.Get()))
            handOver(booster, booster->_metaService);
    }
    // Has to come after the hand-over, which leaves its items active; this pass then switches off
    // the kinds that are disabled.
    ApplyWidgetItemToggles();
    if (_numberManager) _numberManager->Init();
    MetaService* service = _metaService.Get();
    // Balance and cash-out events are followed just for a TN user, and each one just while its
    // kind is enabled.
    if (service && service->IsTNUser()) {
        if (_coinBalanceWidgetEnabled) {
            service->OnBalanceUpdated.Remove({this, &PanelWidgetController::OnBalanceUpdated});
            service->OnBalanceUpdated.Add({this, &PanelWidgetController::OnBalanceUpdated});
        }
        if (_cashoutWidgetEnabled) {
            service->OnCashoutDataUpdated.Remove({this, &PanelWidgetController::OnCashoutDataUpdated});
            service->OnCashoutDataUpdated.Add({this, &PanelWidgetController::OnCashoutDataUpdated});
        }
    }
    if (auto* card = _widgetObject.Get()) {
        // The card stays hidden from here until SlideInAnimation activates it, so it is not seen
        // before it has been placed.
        card->SetActive(false);
        _widgetRectTransform = card->GetComponent<RectTransform>();
        if (Engine::Transform* parent = card->GetTransform()->GetParent())
            _parentRectTransform = dynamic_cast<RectTransform*>(parent);
    }
    if (auto* safeArea = _parentSafeArea.Get()) {
        safeArea->OnSafeAreaChanged.Remove({this, &PanelWidgetController::OnSafeAreaChanged});
        safeArea->OnSafeAreaChanged.Add({this, &PanelWidgetController::OnSafeAreaChanged});
    }
    // Cached before the index is worked out below; SetItemFocus and ExtendsContainer also refuse
    // to work without it.
    if (auto* layout = _itemsLayout.Get()) _itemsLayoutRectTransform = layout->GetComponent<RectTransform>();
    _currentFocusIndex = 0;
    // Derives the focused index from where the layout stands. An offset of 410 with items 200 high
    // is 2.05 slots, so index 2; with two items in the list it is limited to 1. The height test
    // avoids a division by zero.
    if (auto* rect = _itemsLayoutRectTransform.Get(); rect && _itemHeight > 0.0001f) {
        const float slots = std::nearbyint(rect->GetAnchoredPosition().y / _itemHeight); // halves to even
        const int count = static_cast<int>(_items.size());
        _currentFocusIndex = std::max(0, static_cast<int>(slots));
        if (count > 0) _currentFocusIndex = std::min(_currentFocusIndex, count - 1);
    }
    if (auto* mask = _maskContainer.Get()) {
        _maskRectTransform = mask->GetComponent<RectTransform>();
        // Can be 0 at this point; ExtendsContainer then measures the mask again before its first
        // extension.
        _maskInitialHeight = MaskHeight();
    }
    if (auto* label = _newCoinAmountLabel.Get()) {
        label->SetAnchoredPosition({0, 0});
        _coinLabelState = CoinLabelState::Hidden;
    }
    if (auto* badge = _notificationIcon.Get()) badge->Hide();
    for (const auto& ref : _items)
        if (PanelWidgetItem* item = ref.Get()) item->HideNotification();
    UpdateExtensionAreaVisibility();
    // Runs after the filtering, because it registers each item under its index in _items.
    SetUpFocusManager();
    if (auto* debug = _debugStateText.Get()) debug->GetGameObject()->SetActive(_showDebugState);
    _awake = true;
}

void PanelWidgetController::OnEnable() {
    TakeCurrentBalance();
}

// The stored balance was raised before the panel opened, or while it was closed: show it as it is.
void PanelWidgetController::TakeCurrentBalance() {
    MetaService* service = _metaService.Get();
    if (!service || !service->IsTNUser() || !_coinBalanceWidgetEnabled) return;
    // A label cut short by a closing starts over hidden.
    if (_coinLabelState != CoinLabelState::Hidden) {
        // The routine is stopped before the label is reset; otherwise it could go on moving the
        // label and change the state again.
        StopRoutine(_coinLabelRoutine);
        if (auto* label = _newCoinAmountLabel.Get()) {
            label->SetAnchoredPosition({0, HIDDEN_Y_POSITION});
            label->SetLocalScale(Engine::Vector3::One());
        }
        _coinLabelState = CoinLabelState::Hidden;
        // Both sums are cleared because the balance set below already includes those coins; the
        // next label then starts from its own amount.
        _accumulatedCoinAmount = 0;
        _pendingCoinAdded = 0;
    }
    _latestCoinBalance = service->CurrentBalance()->coinBalance;
    SetNumber(NUMBER_KEY_COIN, _latestCoinBalance);
}

void PanelWidgetController::SetUpFocusManager() {
    WidgetFocusManager* manager = _widgetFocusManager.Get();
    if (!manager) {
        Log("WidgetFocusManager not assigned");
        return;
    }
    if (_items.empty()) {
        Log("No widget items assigned");
        return;
    }
    ResolveWidgetToggleState();
    // Registers the position in the list that OnWidgetFocusChanged later gets back as its index,
    // and that the badge code compares with WidgetIndex.
    for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
        const PanelWidgetItem* item = _items[i].Get();
        if (IsCoinBalance(item) && _coinBalanceWidgetEnabled)
            manager->RegisterWidget(WidgetType::CoinBalance, i);
        else if (IsCashout(item) && _cashoutWidgetEnabled)
            manager->RegisterWidget(WidgetType::Cashout, i);
        else if (IsBooster(item) && _coinBoosterWidgetEnabled)
            manager->RegisterWidget(WidgetType::Coinbooster, i);
    }
    using T = WidgetTriggerType;
    // The rules follow the toggles and not the items found above, so a disabled kind gets neither
    // an index nor a rule.
    if (_coinBalanceWidgetEnabled) {
        manager->AddRule({WidgetType::CoinBalance, T::CoinEarned, 5.0f, 0});
        manager->AddRule({WidgetType::CoinBalance, T::AllTime, -1.0f, 100});
    }
    if (_coinBoosterWidgetEnabled) {
        manager->AddRule({WidgetType::Coinbooster, T::Activated, -1.0f, 10});
        manager->AddRule({WidgetType::Coinbooster, T::NotActivatedFor30Sec, 60.0f, 15});
    }
    if (_cashoutWidgetEnabled) {
        manager->AddRule({WidgetType::Cashout, T::CashoutAvailable, 60.0f, 20});
        manager->AddRule({WidgetType::Cashout, T::TimerFinished, 300.0f, 25});
    }
    manager->OnFocusChanged.Remove({this, &PanelWidgetController::OnWidgetFocusChanged});
    manager->OnFocusChanged.Add({this, &PanelWidgetController::OnWidgetFocusChanged});
    manager->OnActiveStatesChanged.Remove({this, &PanelWidgetController::OnActiveStatesChanged});
    manager->OnActiveStatesChanged.Add({this, &PanelWidgetController::OnActiveStatesChanged});
    // Started last, once the booster's rules and both handlers are in place.
    if (_coinBoosterWidgetEnabled) manager->StartNotActivatedCheck();
}

void PanelWidgetController::Start() {
    MetaService* service = _metaService.Get();
    // If this test fails, the card stays inactive as Awake left it, and _isInitialized stays
    // false, which keeps Update idle.
    if (service && service->IsTNUser() && _widgetObject)
        StartCoroutine(PlacementRoutine(Engine::Ref<PanelWidgetController>(this)));
}

// Static and given a Ref, like the other routines here: the widget may be destroyed during a wait,
// so self is tested after each one before it is used.
Engine::Routine PanelWidgetController::PlacementRoutine(Engine::Ref<PanelWidgetController> self) {
    if (!self) co_return;
    // The position is worked out from the rects of the parent and the card. The layout is
    // therefore rebuilt twice, with a yield after each, before InitializePosition reads them.
    if (auto* parent = self->_parentRectTransform.Get())
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    co_yield nullptr;
    if (!self || !self->_widgetObject) co_return;
    if (auto* parent = self->_parentRectTransform.Get())
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    co_yield nullptr;
    if (!self) co_return;
    self->InitializePosition();
    if (auto* card = self->_widgetObject.Get()) card->SetActive(false);
    const auto delay = std::make_shared<const Engine::WaitForSeconds>(INITIAL_DELAY_TIME);
    co_yield delay;
    // The delay is long enough for the panel or the card to disappear, so both are tested again
    // before the slide starts.
    if (!self || !self->_widgetObject) co_return;
    self->StartCoroutine(SlideInAnimation(self));
}

// Works out the positions at which the card sits flush with each side of the parent, allowing for
// its pivot. With a parent from -500 to 500 and a card 200 wide with pivot 0.5, left is -400 and
// right is 400. The centres are the parent's own middle, without the pivot. Returns false and
// leaves edges unchanged when either rect is missing.
bool PanelWidgetController::GetEdges(Edges& edges) const {
    const RectTransform* parent = _parentRectTransform.Get();
    const RectTransform* card = _widgetRectTransform.Get();
    if (!parent || !card) return false;
    const Engine::Rect p = parent->GetRect();
    const Engine::Rect c = card->GetRect();
    const Vector2 pivot = card->GetPivot();
    edges.left = p.XMin() + c.width * pivot.x;
    edges.right = p.XMax() - c.width * (1 - pivot.x);
    edges.centreX = (p.XMin() + p.XMax()) / 2;
    edges.bottom = p.YMin() + c.height * pivot.y;
    edges.top = p.YMax() - c.height * (1 - pivot.y);
    edges.centreY = (p.YMin() + p.YMax()) / 2;
    return true;
}

Vector2 PanelWidgetController::GetDefaultInitialPosition() const {
    Edges e{};
    if (!GetEdges(e)) return {};
    MetaService* service = _metaService.Get();
    if (service && service->Settings()) {
        const MetaSettings* s = service->Settings();
        // The margin points inward on both sides: down from the top edge, up from the bottom edge.
        return {s->IsWidgetRight ? e.right : e.left,
                s->IsWidgetTop ? e.top - s->widgetMargin : e.bottom + s->widgetMargin};
    }
    return {e.left, e.bottom + INITIAL_OFFSET_FROM_BOTTOM};
}

Vector2 PanelWidgetController::LoadSavedPosition() const {
    using Engine::PlayerPrefs;
    Edges e{};
    if (!PlayerPrefs::HasKey(kPositionYKey) || !GetEdges(e)) return GetDefaultInitialPosition();
    // The saved x just picks a side; the card then goes to the present edge of that side, so a
    // changed parent width does no harm. Without a saved x the right side is taken.
    const bool left = PlayerPrefs::HasKey(kPositionXKey) && PlayerPrefs::GetFloat(kPositionXKey) < e.centreX;
    // The distance from the bottom is preferred over the plain y because it follows a moved edge.
    // Saved at -500 with the bottom at -800, it is 300; with the bottom now at -700 the card
    // returns to -400.
    float y = PlayerPrefs::HasKey(kFromBottomKey) ? e.bottom + PlayerPrefs::GetFloat(kFromBottomKey)
                                                  : PlayerPrefs::GetFloat(kPositionYKey);
    // A position saved on a taller safe area must not leave the card off screen for good.
    if (e.bottom <= e.top) y = std::clamp(y, e.bottom, e.top);
    return {left ? e.left : e.right, y};
}

void PanelWidgetController::InitializePosition() {
    RectTransform* card = _widgetRectTransform.Get();
    if (!card || !_parentRectTransform) return;
    const Vector2 position =
        Engine::PlayerPrefs::HasKey(kPositionYKey) ? LoadSavedPosition() : GetDefaultInitialPosition();
    card->SetAnchoredPosition(position);
    // The target is set along with the position, so Update finds the card at rest and does not
    // glide once _isInitialized lets it run.
    _targetPosition = position;
    UpdateImageBackgroundPosition(position);
    _isInitialized = true;
}

void PanelWidgetController::SavePosition(Vector2 position) {
    using Engine::PlayerPrefs;
    PlayerPrefs::SetFloat(kPositionXKey, position.x);
    PlayerPrefs::SetFloat(kPositionYKey, position.y);
    Edges e{};
    // Stored next to the plain y, which LoadSavedPosition uses when this key is absent.
    if (GetEdges(e)) PlayerPrefs::SetFloat(kFromBottomKey, position.y - e.bottom);
    PlayerPrefs::Save();
}

void PanelWidgetController::OnSafeAreaChanged() {
    // Before placement there is nothing to correct, as InitializePosition will read the current
    // edges itself. During the slide the end point is fixed, so a change is ignored.
    if (!_isInitialized || !_widgetRectTransform || !_parentRectTransform || _isSlidingIn) return;
    // Just the target moves; Update then glides the card to it instead of making it jump.
    _targetPosition =
        Engine::PlayerPrefs::HasKey(kPositionYKey) ? LoadSavedPosition() : GetDefaultInitialPosition();
}

// --- Pointer, glide -----------------------------------------------------------------------------

void PanelWidgetController::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    // A press refused here leaves _isDragging false, and OnPointerUp uses that to tell it from a
    // real tap on the collapsed card.
    if (_isContainerExtended || _isAnimatingWidgetPosition || _isSlidingIn) return;
    RectTransform* card = _widgetRectTransform.Get();
    RectTransform* parent = _parentRectTransform.Get();
    if (!card || !parent) return;
    _isDragging = true;
    _hasDragged = false;
    Vector2 local;
    Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, eventData.position,
                                                                         eventData.pressEventCamera, local);
    // Kept in the parent's coordinates, the same space in which OnDrag measures, so the difference
    // of the two points can be added to the card's position.
    _dragStartPosition = local;
    _widgetStartPosition = card->GetAnchoredPosition();
    // Taking the present position as target and clearing the velocity halts a glide still in
    // progress, so the card stays under the finger.
    _targetPosition = _widgetStartPosition;
    _velocity = {};
}

void PanelWidgetController::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (_isContainerExtended || _isAnimatingWidgetPosition || !_isDragging) return;
    Edges e{};
    if (!GetEdges(e)) return;
    // One drag event is enough to turn the release into the end of a drag and not a tap.
    _hasDragged = true;
    Vector2 q;
    Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        _parentRectTransform.Get(), eventData.position, eventData.pressEventCamera, q);
    // The height follows the finger relative to the press: a press at 100 on a card at 40, now
    // moved to 160, gives 40 + 60 = 100.
    float y = _widgetStartPosition.y + (q.y - _dragStartPosition.y);
    // The lower bound wins when the parent is too short for the range.
    y = std::max(e.bottom + kDragEdgeMargin, std::min(y, e.top - kDragEdgeMargin));
    // The x does not follow the finger. The half of the parent under the pointer picks the edge,
    // and Update glides the card across when that half changes.
    _targetPosition = {q.x < e.centreX ? e.left : e.right, y};
    UpdateImageBackgroundPosition(_targetPosition);
}

void PanelWidgetController::Update() {
    // While one of these states holds, another routine places the card or it has no valid target
    // yet, so the glide must not write its position.
    if (_isContainerExtended || _isAnimatingWidgetPosition || !_isInitialized || _isSlidingIn) return;
    RectTransform* card = _widgetRectTransform.Get();
    if (!card) return;
    const Vector2 position = card->GetAnchoredPosition();
    // Smoothing approaches the target ever more slowly, so within 0.01 the card is put exactly on
    // it and the glide ends.
    if ((position - _targetPosition).Magnitude() < 0.01f) {
        if (!(position == _targetPosition)) card->SetAnchoredPosition(_targetPosition);
        UpdateImageBackgroundPosition(_targetPosition);
    } else {
        card->SetAnchoredPosition(Engine::Mathf::SmoothDamp(position, _targetPosition, _velocity, _smoothTime,
                                                            _maxSpeed, Engine::Time::DeltaTime()));
    }
    if (_showDebugState && _debugStateText && _widgetFocusManager)
        _debugStateText->SetText(_widgetFocusManager->GetDebugStateText());
}

// Decides between tap and drag. A release during the card's animation is ignored, and one while
// extended counts as a click on an item. When collapsed, it is a click just if the press was
// accepted and no drag followed.
void PanelWidgetController::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    Log(std::string("OnPointerUp - _isContainerExtended: ") + Flag(_isContainerExtended) +
        ", _isAnimatingWidgetPosition: " + Flag(_isAnimatingWidgetPosition));
    if (_isAnimatingWidgetPosition) {
        Log("OnPointerUp - Early return due to animating");
        return;
    }
    // Copied before _isDragging is cleared, because the decision below still needs the old value.
    const bool wasDragging = _isDragging;
    const bool hasDragged = _hasDragged;
    _isDragging = false;
    Log(std::string("OnPointerUp - wasDragging: ") + Flag(wasDragging) + ", hasDragged: " + Flag(hasDragged));
    if (_isContainerExtended) {
        Log("OnPointerUp - Container extended, checking for item click");
        OnWidgetClicked(&eventData);
        return;
    }
    // Saves the target and not the card's present position, as the glide may still be under way
    // when the finger lifts.
    if (_widgetRectTransform) SavePosition(_targetPosition);
    if (!wasDragging || hasDragged) {
        Log(std::string("OnPointerUp - Not calling OnWidgetClicked (wasDragging: ") + Flag(wasDragging) +
            ", hasDragged: " + Flag(hasDragged) + ")");
        return;
    }
    Log("OnPointerUp - Calling OnWidgetClicked (not extended)");
    OnWidgetClicked(&eventData);
}

// Moves nothing despite its name: it mirrors the background and the badges horizontally according
// to the side on which the position lies.
void PanelWidgetController::UpdateImageBackgroundPosition(Vector2 position) {
    Edges e{};
    RectTransform* background = _imageBackground.Get();
    if (!background || !GetEdges(e)) return;
    // A position within 0.01 of the centre counts as left, so rounding there does not flip the art
    // back and forth.
    const bool left = position.x < e.centreX || std::abs(position.x - e.centreX) <= 0.01f;
    const float sign = left ? 1.0f : -1.0f;
    SetScaleX(background, sign);
    if (auto* badge = _notificationIcon.Get()) SetScaleX(badge->GetComponent<RectTransform>(), sign);
    for (const auto& ref : _items) {
        PanelWidgetItem* item = ref.Get();
        if (auto* badge = item ? item->NotificationIcon() : nullptr)
            SetScaleX(badge->GetComponent<RectTransform>(), sign);
    }
}

// --- Extension area, mask, focus -----------------------------------------------------------------

float PanelWidgetController::MaskHeight() const {
    const RectTransform* mask = _maskRectTransform.Get();
    return mask ? mask->GetRect().height : 0.0f;
}

void PanelWidgetController::SetMaskHeight(float height) {
    if (auto* mask = _maskRectTransform.Get())
        mask->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

void PanelWidgetController::SetBackgroundHeight(float height) {
    if (auto* background = _imageBackground.Get())
        background->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

// Fits the collapsed look to the number of items. With more than one, the handle appears, the mask
// moves down by 50 and the background grows by the same 50, from 200 to 250. AnimateMaskHeight
// adds the same 50 while the handle is active, so the two places must change together.
void PanelWidgetController::UpdateExtensionAreaVisibility() {
    RectTransform* handle = _extensionArea.Get();
    if (!handle) return;
    const bool several = _items.size() > 1;
    handle->GetGameObject()->SetActive(several);
    // Falls back to the container's own component, for a call that comes before Awake has cached
    // the rect.
    RectTransform* mask = _maskRectTransform
                              ? _maskRectTransform.Get()
                              : (_maskContainer ? _maskContainer->GetComponent<RectTransform>() : nullptr);
    if (mask) mask->SetAnchoredPosition({mask->GetAnchoredPosition().x, several ? -50.0f : 0.0f});
    SetBackgroundHeight(several ? 250.0f : 200.0f);
}

void PanelWidgetController::SetItemFocus(int index) {
    // While extended all items are in view, so the layout is left alone; ExtendsContainer asks the
    // manager for the focus again on collapsing.
    if (_isContainerExtended || !_itemsLayoutRectTransform) return;
    const int count = static_cast<int>(_items.size());
    // The index is brought into the list: with three items 5 becomes 2, and a negative one becomes
    // 0.
    index = std::max(0, index);
    if (count > 0) index = std::min(index, count - 1);
    _currentFocusIndex = index;
    // Two offset routines at once would write the same position in turn, so the old one goes
    // first.
    StopRoutine(_itemsLayoutOffset);
    _itemsLayoutOffset =
        StartCoroutine(AnimateItemsLayoutOffset(Engine::Ref<PanelWidgetController>(this), index));
}

// Opens or closes the item list. Three routines run side by side for the same time: the list's
// offset, the mask with the background, and the card's own position. Extending stores the
// positions to which collapsing returns. A call with missing rects or for the state already held
// does nothing.
void PanelWidgetController::ExtendsContainer(bool extends) {
    RectTransform* card = _widgetRectTransform.Get();
    RectTransform* layout = _itemsLayoutRectTransform.Get();
    if (!_maskRectTransform || !layout || !card || !_parentRectTransform) return;
    if (extends == _isContainerExtended) return;
    // Set before any routine starts, because it is what keeps Update, new presses and SetItemFocus
    // away from the card and the list.
    _isContainerExtended = extends;
    _isDragging = _hasDragged = false;
    _velocity = {};
    if (auto* handle = _extensionArea.Get()) {
        Engine::Vector3 scale = handle->GetLocalScale();
        scale.y = extends ? 1.0f : -1.0f;
        handle->SetLocalScale(scale);
    }
    StopRoutine(_maskResize);
    StopRoutine(_itemsLayoutOffset);
    StopRoutine(_itemsPosition);
    // A move stopped halfway leaves _isAnimatingWidgetPosition set. The move started below takes
    // the flag over and clears it when it arrives.
    StopRoutine(_widgetMove);
    const Engine::Ref<PanelWidgetController> self(this);
    const float duration = _extendAnimationDuration;
    Edges e{};
    // The result needs no test, since both rects that GetEdges uses were checked at the top.
    GetEdges(e);
    if (extends) {
        // Measured again just if Awake got nothing; it serves as the lower limit of the fallback
        // height below.
        if (_maskInitialHeight <= 0) _maskInitialHeight = MaskHeight();
        _widgetAnchoredPositionBeforeExtend = card->GetAnchoredPosition();
        _itemsLayoutAnchoredPositionBeforeExtend = layout->GetAnchoredPosition();
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(layout);
        float expanded = Engine::UI::LayoutUtility::GetPreferredSize(layout, 1);
        // Written as a negation so that a NaN is caught as well as 0. The fallback takes the
        // larger of the initial mask and the stacked items: three items of 200 give 600.
        if (!(expanded > 0))
            expanded = std::max(_maskInitialHeight, static_cast<float>(_items.size()) * _itemHeight);
        _itemsPosition = StartCoroutine(AnimateItemsAnchoredPosition(self, layout, {0, 0}, duration));
        _maskResize = StartCoroutine(AnimateMaskHeight(self, MaskHeight(), expanded, duration));
        _widgetMove = StartCoroutine(
            AnimateWidgetAnchoredPosition(self, {card->GetAnchoredPosition().x, e.centreY}, duration));
    } else {
        // Focus that changed while extended is shown on collapsing.
        if (WidgetFocusManager* manager = _widgetFocusManager.Get()) {
            const int focused = manager->GetCurrentFocusedIndex();
            if (focused >= 0 && focused != _currentFocusIndex) {
                _currentFocusIndex = focused;
                // The same formula as in AnimateItemsLayoutOffset, so the list closes on the
                // focused item: index 2 with a height of 200 gives 400.
                _itemsLayoutAnchoredPositionBeforeExtend = {0, static_cast<float>(focused) * _itemHeight};
            }
        }
        _itemsPosition = StartCoroutine(
            AnimateItemsAnchoredPosition(self, layout, _itemsLayoutAnchoredPositionBeforeExtend, duration));
        _maskResize = StartCoroutine(AnimateMaskHeight(self, MaskHeight(), kCollapsedMaskHeight, duration));
        _widgetMove = StartCoroutine(
            AnimateWidgetAnchoredPosition(self, _widgetAnchoredPositionBeforeExtend, duration));
    }
    UpdateNotificationVisibility(extends);
}

void PanelWidgetController::OnWidgetFocusChanged(int index) {
    SetItemFocus(index);
    // Needed even while extended, when SetItemFocus returns at once: the item badges still have to
    // follow the change.
    UpdateNotificationVisibility(_isContainerExtended);
}

void PanelWidgetController::OnActiveStatesChanged() {
    UpdateNotificationVisibility(_isContainerExtended);
}

// Badges have two forms. Extended, the widget's own badge is hidden and each item with an active
// state shows its mark; collapsed, the item marks are hidden and the widget's badge shows the
// count, or disappears at 0.
void PanelWidgetController::UpdateNotificationVisibility(bool isExtended) {
    WidgetFocusManager* manager = _widgetFocusManager.Get();
    if (isExtended) {
        if (auto* badge = _notificationIcon.Get()) badge->Hide();
        if (!manager) return;
        // Keyed by item index, so of several active states for one item the last in the manager's
        // list decides.
        std::map<int, std::shared_ptr<ActiveWidgetState>> last;
        for (const auto& state : manager->GetActiveStates())
            if (state && state->IsActive) last[state->WidgetIndex] = state;
        for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
            PanelWidgetItem* item = _items[i].Get();
            if (!item) continue;
            const auto found = last.find(i);
            // The balance item's AllTime state is its standing default and not news, so it earns
            // no mark.
            const bool show = found != last.end() && !(IsCoinBalance(item) && found->second->TriggerType ==
                                                                                  WidgetTriggerType::AllTime);
            if (show)
                item->ShowNotification();
            else
                item->HideNotification();
        }
        return;
    }
    for (const auto& ref : _items)
        if (PanelWidgetItem* item = ref.Get()) item->HideNotification();
    const int count = GetActiveNonDefaultCoinWidgetCount();
    if (auto* badge = _notificationIcon.Get()) {
        if (count > 0)
            badge->Show(std::to_string(count));
        else
            badge->Hide();
    }
}

// Counts states and not items: two active states on the cash-out item add 2. The balance item's
// AllTime state is left out, so with just that one active the result is 0 and the badge hides.
int PanelWidgetController::GetActiveNonDefaultCoinWidgetCount() const {
    const WidgetFocusManager* manager = _widgetFocusManager.Get();
    if (!manager || _items.empty()) return 0;
    const int size = static_cast<int>(_items.size());
    int count = 0;
    for (const auto& state : manager->GetActiveStates()) {
        // The index comes from the manager, so it is checked against the present list before it is
        // used below.
        if (!state || !state->IsActive || state->WidgetIndex < 0 || state->WidgetIndex >= size) continue;
        if (IsCoinBalance(_items[state->WidgetIndex].Get()) &&
            state->TriggerType == WidgetTriggerType::AllTime)
            continue;
        ++count;
    }
    return count;
}

WidgetFocusManager* PanelWidgetController::GetWidgetFocusManager() const {
    return _widgetFocusManager.Get();
}

void PanelWidgetController::TestWidgetFocusScenario(int scenario) {
    if (WidgetFocusManager* manager = _widgetFocusManager.Get())
        manager->TestScenario(scenario);
    else
        Log("WidgetFocusManager is not assigned, cannot test scenario");
}

void PanelWidgetController::DebugWidgetFocusState() {
    if (WidgetFocusManager* manager = _widgetFocusManager.Get())
        manager->DebugPrintState();
    else
        Log("WidgetFocusManager is not assigned");
}

void PanelWidgetController::SetDebugStateVisible(bool visible) {
    // Kept as well as applied: Update reads the flag before filling the text, and Awake uses it to
    // set the text's first visibility.
    _showDebugState = visible;
    if (auto* debug = _debugStateText.Get()) debug->GetGameObject()->SetActive(visible);
}

// --- Animations ----------------------------------------------------------------------------------

void PanelWidgetController::StopRoutine(Engine::Coroutine& routine) {
    if (routine) StopCoroutine(routine);
    // The emptied handle marks the slot as free, which the start of the cash-out check relies on.
    routine = Engine::Coroutine();
}

Engine::Routine PanelWidgetController::AnimateItemsLayoutOffset(Engine::Ref<PanelWidgetController> self,
                                                                int index) {
    RectTransform* rect = self ? self->_itemsLayoutRectTransform.Get() : nullptr;
    if (!rect) co_return;
    const Engine::Ref<RectTransform> target(rect);
    // Starts from the present offset and not from the old slot, so a focus change in the middle of
    // a move goes on without a jump.
    const float start = rect->GetAnchoredPosition().y;
    const float end = self->_itemHeight * static_cast<float>(index);
    const float duration = std::max(self->_focusAnimationDuration, kMinMoveDuration);
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Engine::Time::DeltaTime();
        if (!target) co_return;
        target->SetAnchoredPosition(
            {target->GetAnchoredPosition().x, start + (end - start) * SmoothStep(elapsed, duration)});
        co_yield nullptr;
    }
    // Lands on the exact slot; just y is driven, and x is read back each time so that it stays as
    // it is.
    if (target) target->SetAnchoredPosition({target->GetAnchoredPosition().x, end});
}

Engine::Routine PanelWidgetController::AnimateItemsAnchoredPosition(Engine::Ref<PanelWidgetController> self,
                                                                    Engine::Ref<RectTransform> target,
                                                                    Vector2 to, float duration) {
    // The widget is needed just for this first test; the loop works on target alone and ends when
    // that is gone.
    if (!self || !target) co_return;
    const Vector2 start = target->GetAnchoredPosition();
    duration = std::max(duration, kMinMoveDuration);
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Engine::Time::DeltaTime();
        if (!target) co_return;
        target->SetAnchoredPosition(start + (to - start) * SmoothStep(elapsed, duration));
        co_yield nullptr;
    }
    if (target) target->SetAnchoredPosition(to);
}

Engine::Routine PanelWidgetController::AnimateMaskHeight(Engine::Ref<PanelWidgetController> self,
                                                         float fromHeight, float toHeight, float duration) {
    if (!self || !self->_maskRectTransform) co_return;
    duration = std::max(duration, kMinMoveDuration);
    // Evaluated each frame, so a handle shown or hidden during the move is taken into account. It
    // uses self without a test and must be called after one.
    auto extra = [&self] {
        RectTransform* handle = self->_extensionArea.Get();
        return handle && handle->GetGameObject()->ActiveSelf() ? 50.0f : 0.0f;
    };
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Engine::Time::DeltaTime();
        if (!self) co_return;
        const float e = SmoothStep(elapsed, duration);
        // The mask stays 13 shorter than the background's share.
        self->SetMaskHeight(fromHeight + (toHeight - 13 - fromHeight) * e);
        // Starts 13 above the mask and ends at the full height. From a mask of 187 to 600 with the
        // handle active, the background goes from 250 to 650 while the mask ends at 587. The start
        // equals the 250 that UpdateExtensionAreaVisibility sets, so nothing jumps.
        self->SetBackgroundHeight((fromHeight + 13) + (toHeight - (fromHeight + 13)) * e + extra());
        co_yield nullptr;
    }
    if (!self) co_return;
    self->SetMaskHeight(toHeight - 13);
    self->SetBackgroundHeight(toHeight + extra());
}

Engine::Routine PanelWidgetController::AnimateWidgetAnchoredPosition(Engine::Ref<PanelWidgetController> self,
                                                                     Vector2 to, float duration) {
    if (!self || !self->_widgetRectTransform) co_return;
    // Blocks the glide and the pointer handlers until the card has arrived.
    self->_isAnimatingWidgetPosition = true;
    const Vector2 start = self->_widgetRectTransform->GetAnchoredPosition();
    duration = std::max(duration, kMinMoveDuration);
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Engine::Time::DeltaTime();
        RectTransform* card = self ? self->_widgetRectTransform.Get() : nullptr;
        if (!card) co_return;
        const Vector2 position = start + (to - start) * SmoothStep(elapsed, duration);
        card->SetAnchoredPosition(position);
        self->UpdateImageBackgroundPosition(position);
        co_yield nullptr;
    }
    if (!self) co_return;
    if (auto* card = self->_widgetRectTransform.Get()) card->SetAnchoredPosition(to);
    // Without this, Update would glide the card back to its old target as soon as it runs again
    // after a collapse.
    self->_targetPosition = to;
    self->_velocity = {};
    self->UpdateImageBackgroundPosition(to);
    self->_isAnimatingWidgetPosition = false;
}

// Brings the card in from outside the nearer side edge at its final height. Update, new presses
// and safe area changes are held off by _isSlidingIn until it ends.
Engine::Routine PanelWidgetController::SlideInAnimation(Engine::Ref<PanelWidgetController> self) {
    if (!self || !self->_widgetRectTransform || !self->_parentRectTransform) co_return;
    self->_isSlidingIn = true;
    // There is no yield between this and the move to the start point, so the card does not pause
    // at its final place first.
    if (auto* card = self->_widgetObject.Get()) card->SetActive(true);
    const Vector2 final = self->_targetPosition;
    const Engine::Rect parent = self->_parentRectTransform->GetRect();
    const Engine::Rect rect = self->_widgetRectTransform->GetRect();
    const Vector2 pivot = self->_widgetRectTransform->GetPivot();
    const float centreX = (parent.XMin() + parent.XMax()) / 2;
    // Places the card just outside the parent. With a parent from -500 to 500 and a card 200 wide
    // with pivot 0.5, it starts at -600 on the left or 600 on the right.
    const Vector2 start{final.x < centreX ? parent.XMin() - rect.width * (1 - pivot.x)
                                          : parent.XMax() + rect.width * pivot.x,
                        final.y};
    self->_widgetRectTransform->SetAnchoredPosition(start);
    self->_targetPosition = final;
    self->_velocity = {};
    float elapsed = 0;
    while (elapsed < SLIDE_ANIMATION_TIME) {
        elapsed += Engine::Time::DeltaTime();
        RectTransform* card = self ? self->_widgetRectTransform.Get() : nullptr;
        if (!card) co_return;
        card->SetAnchoredPosition(start + (final - start) * SmoothStep(elapsed, SLIDE_ANIMATION_TIME));
        co_yield nullptr;
    }
    if (!self) co_return;
    if (auto* card = self->_widgetRectTransform.Get()) card->SetAnchoredPosition(final);
    self->UpdateImageBackgroundPosition(final);
    self->_isSlidingIn = false;
}

// --- Balance and the new-coins label --------------------------------------------------------------

void PanelWidgetController::SetNumber(const char* id, int64_t value) {
    // A missing manager or an unknown id is passed over, so callers can set numbers without
    // testing for them.
    if (!_numberManager) return;
    if (VereRider::Number* number = _numberManager->GetNumber(id)) number->Set(value);
}

void PanelWidgetController::OnBalanceUpdated(BalanceData* balance) {
    // While the panel is inactive the event is dropped; TakeCurrentBalance reads the stored
    // balance when it is enabled again.
    if (!balance || !GetGameObject()->ActiveInHierarchy()) return;
    _latestCoinBalance = balance->coinBalance;
    if (!_newCoinAmountLabel || !_numberManager) return;
    const int64_t added = balance->coinAdded;
    if (added > 0) {
        // Gathered first and moved to the label below, so each state of the label can take over
        // the same sum in its own way.
        _pendingCoinAdded += added;
        if (WidgetFocusManager* manager = _widgetFocusManager.Get())
            manager->TriggerWidget(WidgetTriggerType::CoinEarned, WidgetType::CoinBalance);
    }
    // The label's state decides how new coins join in. From Hidden, 50 coins start a label with
    // 50; 30 more while it is Showing make it 80 without restarting the slide. In both cases the
    // balance number itself waits until the label has gone.
    switch (_coinLabelState) {
    case CoinLabelState::Hidden:
        if (_pendingCoinAdded <= 0) {
            _accumulatedCoinAmount = 0;
            SetNumber(NUMBER_KEY_COIN, _latestCoinBalance);
        } else {
            ApplyPendingNewCoinToNumber();
            StartCoinLabelAnimation();
        }
        break;
    case CoinLabelState::Showing:
        ApplyPunchScale();
        ApplyPendingNewCoinToNumber();
        break;
    case CoinLabelState::Visible:
        ApplyPunchScale();
        ApplyPendingNewCoinToNumber();
        // Restarts the hold without a new slide, so the changed sum stays readable for the full
        // time.
        StartCoinLabelVisible();
        break;
    case CoinLabelState::Hiding:
        ApplyPunchScale();
        ApplyPendingNewCoinToNumber();
        // Replaces the routine that was hiding the label before it reaches OnLabelHidden, so the
        // sum so far is kept and slides in again with the new coins.
        StartCoinLabelAnimation();
        break;
    }
}

void PanelWidgetController::ApplyPendingNewCoinToNumber() {
    if (_pendingCoinAdded <= 0 || !_numberManager) return;
    _accumulatedCoinAmount += _pendingCoinAdded;
    // Cleared once it is counted, so the next call cannot add the same coins twice.
    _pendingCoinAdded = 0;
    SetNumber(NUMBER_KEY_NEW_COIN, _accumulatedCoinAmount);
}

void PanelWidgetController::StartCoinLabelAnimation() {
    StopRoutine(_coinLabelRoutine);
    _coinLabelRoutine = StartCoroutine(CoinLabelRoutine(Engine::Ref<PanelWidgetController>(this), true));
}

void PanelWidgetController::StartCoinLabelVisible() {
    StopRoutine(_coinLabelRoutine);
    _coinLabelRoutine = StartCoroutine(CoinLabelRoutine(Engine::Ref<PanelWidgetController>(this), false));
}

// The end of a label's run: the balance number catches up with the latest value here, and the sum
// starts again from 0 for the next label.
void PanelWidgetController::OnLabelHidden() {
    _coinLabelState = CoinLabelState::Hidden;
    _accumulatedCoinAmount = 0;
    SetNumber(NUMBER_KEY_COIN, _latestCoinBalance);
}

// Runs the label through slide in, hold and slide out, setting _coinLabelState at each step
// because OnBalanceUpdated chooses by it. With slideUp false it begins at the hold, for a label
// that is already in place.
Engine::Routine PanelWidgetController::CoinLabelRoutine(Engine::Ref<PanelWidgetController> self,
                                                        bool slideUp) {
    if (!self || !self->_newCoinAmountLabel) co_return;
    const float slide = self->_coinLabelAnimationTime;
    auto place = [&self](float y) {
        if (auto* label = self->_newCoinAmountLabel.Get()) label->SetAnchoredPosition({0, y});
    };
    if (slideUp) {
        self->_coinLabelState = CoinLabelState::Showing;
        place(HIDDEN_Y_POSITION);
        float elapsed = 0;
        while (elapsed < slide) {
            elapsed += Engine::Time::DeltaTime();
            if (!self) co_return;
            place(HIDDEN_Y_POSITION + (VISIBLE_Y_POSITION - HIDDEN_Y_POSITION) * SmoothStep(elapsed, slide));
            co_yield nullptr;
        }
        if (!self) co_return;
        place(VISIBLE_Y_POSITION);
    }
    self->_coinLabelState = CoinLabelState::Visible;
    const auto hold = std::make_shared<const Engine::WaitForSeconds>(self->_coinLabelShowDuration);
    co_yield hold;
    // The state is tested again after the hold, so the routine hides the label just if it still
    // counts as Visible.
    if (!self || self->_coinLabelState != CoinLabelState::Visible || !self->_newCoinAmountLabel) co_return;
    self->_coinLabelState = CoinLabelState::Hiding;
    float elapsed = 0;
    while (elapsed < slide) {
        elapsed += Engine::Time::DeltaTime();
        if (!self) co_return;
        place(VISIBLE_Y_POSITION + (HIDDEN_Y_POSITION - VISIBLE_Y_POSITION) * SmoothStep(elapsed, slide));
        co_yield nullptr;
    }
    if (!self) co_return;
    place(HIDDEN_Y_POSITION);
    // Called after the label has reached its hidden place, so the balance number changes once the
    // added coins are out of view.
    self->OnLabelHidden();
}

void PanelWidgetController::ApplyPunchScale() {
    // Not kept in a handle, so restarting the label's routine does not cut a punch short and leave
    // the label at an odd size.
    if (_newCoinAmountLabel) StartCoroutine(PunchRoutine(Engine::Ref<PanelWidgetController>(this)));
}

Engine::Routine PanelWidgetController::PunchRoutine(Engine::Ref<PanelWidgetController> self) {
    if (!self || !self->_newCoinAmountLabel) co_return;
    const Engine::Ref<RectTransform> label = self->_newCoinAmountLabel;
    const float s = self->_punchScaleAmount;
    const float half = self->_punchAnimationTime / 2;
    auto scale = [&label](float v) {
        if (label) label->SetLocalScale({v, v, v});
    };
    // Scales from 1 to s and back, each way in half the time and without easing. With s at 1.2 and
    // 0.2 seconds in all, the scale is 1.1 after 0.05 seconds and 1.2 after 0.1.
    for (int phase = 0; phase < 2; ++phase) {
        const float from = phase == 0 ? 1.0f : s;
        const float to = phase == 0 ? s : 1.0f;
        float elapsed = 0;
        while (elapsed < half) {
            elapsed += Engine::Time::DeltaTime();
            if (!label) co_return;
            const float t = std::clamp(half > 0 ? elapsed / half : 1.0f, 0.0f, 1.0f);
            scale(from + (to - from) * t);
            co_yield nullptr;
        }
    }
    // Ends on exactly 1, also when the time is 0 and both loops were skipped.
    scale(1.0f);
}

// --- Taps and cash-out ----------------------------------------------------------------------------

PanelWidgetItem* PanelWidgetController::ResolveClickedItem(Engine::UI::PointerEventData* eventData) {
    PanelWidgetItem* clicked = nullptr;
    const int count = static_cast<int>(_items.size());
    if (!eventData || _items.empty()) {
        Log(std::string("Cannot calculate clicked item - eventData: ") + Flag(eventData) +
            ", _itemsLayoutRectTransform: " + Presence(_itemsLayoutRectTransform.Get()) + ", _items: " +
            "not null, count: " + std::to_string(count) + ", _itemHeight: " + Num(_itemHeight));
    } else {
        Log(std::string("Checking items directly (Extended: ") + Flag(_isContainerExtended) + ")");
        for (const auto& ref : _items) {
            PanelWidgetItem* item = ref.Get();
            auto* rect = item ? item->GetComponent<RectTransform>() : nullptr;
            if (!rect) continue;
            const bool contains = Engine::UI::RectTransformUtility::RectangleContainsScreenPoint(
                rect, eventData->position, eventData->pressEventCamera);
            Log("Item " + TypeName(item) + " contains point: " + Flag(contains));
            if (contains) {
                clicked = item;
                Log("Found clicked item: " + TypeName(item));
                // The first match in list order wins, should two rects overlap.
                break;
            }
        }
        RectTransform* layout = _itemsLayoutRectTransform.Get();
        if (!clicked && !_isContainerExtended && layout && _itemHeight > 0) {
            Vector2 local;
            if (!Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                    layout, eventData->position, eventData->pressEventCamera, local)) {
                Log("Failed to convert screen point to local point");
            } else {
                const float layoutY = layout->GetAnchoredPosition().y;
                const float relativeY = local.y - layoutY;
                // Slots count downward from the layout's offset: with the offset at 0, a point at
                // -250 and a height of 200, 1.25 is rounded down to index 1.
                const int index = static_cast<int>(std::floor((layoutY - local.y) / _itemHeight));
                Log("Click position - localPoint.y: " + Num(local.y) + ", layoutOffsetY: " + Num(layoutY) +
                    ", relativeY: " + Num(relativeY) + ", clickedIndex: " + std::to_string(index) +
                    ", itemCount: " + std::to_string(count));
                // The upper limit is at least 0, since an empty list was turned away at the top;
                // the clamp thus has a valid range.
                const int clamped = std::clamp(index, 0, count - 1);
                if (PanelWidgetItem* item = _items[clamped].Get()) {
                    clicked = item;
                    Log("Found clicked item at index " + std::to_string(clamped) + ": " + TypeName(item));
                } else {
                    Log("Item at index " + std::to_string(clamped) +
                        " is null, trying to find non-null item");
                    for (int i = 0; i < count && !clicked; ++i) {
                        if ((clicked = _items[i].Get()))
                            Log("Found non-null item at index " + std::to_string(i) + ": " +
                                TypeName(clicked));
                    }
                }
            }
        }
    }
    if (!clicked && count > 0 && _currentFocusIndex >= 0 && _currentFocusIndex < count) {
        if ((clicked = _items[_currentFocusIndex].Get()))
            Log("Using focused item at index " + std::to_string(_currentFocusIndex) + ": " +
                TypeName(clicked));
        else
            Log("Focused item at index " + std::to_string(_currentFocusIndex) + " is null");
    }
    if (!clicked) Log("No clicked item found");
    return clicked;
}

// Acts by the kind of item. The booster ends here with its own panel, if it can be opened.
// Cash-out opens its panel when its data is complete, and otherwise joins the other items and the
// case of no item at all, where the settings decide whether the TN app is opened.
void PanelWidgetController::OnWidgetClicked(Engine::UI::PointerEventData* eventData) {
    Log(std::string("OnWidgetClicked called - eventData: ") + Presence(eventData));
    PanelWidgetItem* item = ResolveClickedItem(eventData);
    MetaService* service = _metaService.Get();
    if (IsBooster(item)) {
        Log("Clicked item is CoinBoosterWidget");
        if (auto* events = _uiEvent.get()) {
            Log("Opening PanelCoinBooster");
            events->OpenPanel("PanelCoinBooster");
        } else {
            Log("UIGameEvent is not available", "warning");
        }
        return;
    }
    if (IsCashout(item)) {
        Log("Clicked item is CashoutWidget");
        CashoutDataInfo* cashout = service ? service->CurrentCashoutData() : nullptr;
        BalanceData* balance = service ? service->CurrentBalance() : nullptr;
        EarningsDataInfo* earnings = service ? service->CurrentEarningsData() : nullptr;
        // All three records and a link are needed, because the panel's data is filled from each of
        // them.
        if (cashout && balance && earnings && !cashout->cashoutDeepLink.empty()) {
            // Both times are UTC: a clock change moves neither.
            const bool ready =
                cashout->isCashoutEnabled && cashout->nextCashoutTime <= Engine::Clock::Current().UtcNow();
            Log("Opening deep link: " + cashout->cashoutDeepLink);
            service->LogOnTNAppOpenClicked();
            auto data = std::make_shared<UICashoutController::UICashoutPanelData>();
            data->panelName = UICashoutController::PanelName;
            data->isCashoutReady = ready;
            data->cashoutDeepLink = cashout->cashoutDeepLink;
            data->coinBalanceText = std::to_string(balance->coinBalance);
            data->nextCashoutTime = cashout->nextCashoutTime;
            // The amount appears just when cash-out is enabled and its wait has passed; otherwise
            // the panel gets "0".
            data->cashoutAmountText = ready ? earnings->userCurrencyAmount : "0";
            data->onCashoutClick = [] {};
            data->onGetLaterClick = [] {};
            if (auto* events = _uiEvent.get()) events->OpenPanel(data);
            return;
        }
        Log("No deep link available, falling through to default behavior");
    } else if (item) {
        Log("Clicked item is not CashoutWidget or CoinBoosterWidget, type: " + TypeName(item));
    }
    const MetaSettings* settings = service ? service->Settings() : nullptr;
    // Settings can be non-null just when there is a service, so the service call below needs no
    // test of its own.
    if (settings && settings->ShouldOpenTnAppFromWidget) {
        Log("Opening TN App");
        MetaServiceUtilities::TryOpenTNApp();
        service->LogOnTNAppOpenClicked();
        return;
    }
    Log(std::string("Not opening TN App - _metaService: ") + Presence(service) +
        ", Settings: " + Presence(settings) +
        ", ShouldOpenTnAppFromWidget: " + Flag(settings && settings->ShouldOpenTnAppFromWidget));
}

// Reacts to changes and not to each update: _wasCashoutReady holds the previous answer, so two
// updates in a row with cash-out enabled raise CashoutAvailable once. TimerFinished needs a
// previous ready state, a known wait and a time that has already passed.
void PanelWidgetController::OnCashoutDataUpdated(CashoutDataInfo* data) {
    WidgetFocusManager* manager = _widgetFocusManager.Get();
    if (!data || !manager) return;
    bool ready = false;
    if (data->hasIsCashoutEnabled && data->isCashoutEnabled) {
        if (!_wasCashoutReady)
            manager->TriggerWidget(WidgetTriggerType::CashoutAvailable, WidgetType::Cashout);
        ready = true;
    } else if (_wasCashoutReady && data->hasNextCashoutInSeconds) {
        // UTC on both sides: a clock change neither ends nor extends the wait.
        if (data->nextCashoutTime <= Engine::Clock::Current().UtcNow()) {
            Log("Cashout timer finished, triggering TimerFinished");
            manager->TriggerWidget(WidgetTriggerType::TimerFinished, WidgetType::Cashout);
        }
    }
    // Written after both branches have read the old value, since the comparison above depends on
    // it.
    _wasCashoutReady = ready;
    MetaService* service = _metaService.Get();
    // Starts with the first usable update; the filled handle then keeps later updates from
    // starting a second loop.
    if (!_cashoutCheck && service && service->IsTNUser())
        _cashoutCheck = StartCoroutine(CashoutCheckRoutine(Engine::Ref<PanelWidgetController>(this)));
}

// Compares the service's record with the manager's view at a fixed interval and brings the manager
// into line, which also covers changes that come without an update event. When the two agree,
// nothing is done. The loop ends when the service or the manager is gone.
Engine::Routine PanelWidgetController::CashoutCheckRoutine(Engine::Ref<PanelWidgetController> self) {
    const auto interval = std::make_shared<const Engine::WaitForSeconds>(CASHOUT_CHECK_INTERVAL);
    while (self) {
        MetaService* service = self->_metaService.Get();
        WidgetFocusManager* manager = self->_widgetFocusManager.Get();
        if (!service || !manager) co_return;
        if (CashoutDataInfo* data = service->CurrentCashoutData()) {
            const bool enabled = data->hasIsCashoutEnabled && data->isCashoutEnabled;
            const bool available = manager->IsCashoutAvailable();
            if (!enabled && available) {
                Log("Cashout no longer available, deactivating trigger");
                manager->DeactivateTrigger(WidgetTriggerType::CashoutAvailable, WidgetType::Cashout);
                manager->ResetCashoutAvailableInterval();
            } else if (enabled && !available) {
                // Kept in a variable because the answer is used twice below and the manager is
                // thus asked once per round.
                const bool ended = manager->CheckCashoutAvailableInterval();
                // A negative time is taken as no trigger so far, so the first one goes out at
                // once; later ones wait until the interval has ended.
                if (manager->GetLastCashoutAvailableTriggerTime() < 0 || ended) {
                    if (ended) {
                        Log("CashoutAvailable interval ended, triggering again");
                        manager->ResetCashoutAvailableInterval();
                    }
                    Log("Cashout available, triggering CashoutAvailable");
                    manager->TriggerWidget(WidgetTriggerType::CashoutAvailable, WidgetType::Cashout);
                }
            }
        }
        co_yield interval;
    }
}

// The handlers point at this object, so they must leave the service, the safe area and the focus
// manager, which may outlive it. They are removed whatever the toggles say; as with the calls to
// Remove before Add in Awake, the handler need not be registered.
void PanelWidgetController::OnDestroy() {
    StopRoutine(_cashoutCheck);
    if (MetaService* service = _metaService.Get()) {
        service->OnBalanceUpdated.Remove({this, &PanelWidgetController::OnBalanceUpdated});
        service->OnCashoutDataUpdated.Remove({this, &PanelWidgetController::OnCashoutDataUpdated});
    }
    if (auto* safeArea = _parentSafeArea.Get())
        safeArea->OnSafeAreaChanged.Remove({this, &PanelWidgetController::OnSafeAreaChanged});
    if (WidgetFocusManager* manager = _widgetFocusManager.Get()) {
        manager->OnFocusChanged.Remove({this, &PanelWidgetController::OnWidgetFocusChanged});
        manager->OnActiveStatesChanged.Remove({this, &PanelWidgetController::OnActiveStatesChanged});
    }
}

} // namespace TessorinSDK
