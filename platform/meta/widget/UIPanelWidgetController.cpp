/*
 * Places a floating card at the left or right edge of its parent, lets it be dragged, and runs a
 * label that shows newly added coins. Start launches the placement routine, which waits for
 * layout, works out the position and then starts the slide-in. From then on pointer and safe-area
 * handlers change just _targetPosition, and Update glides the card towards it. Balance updates
 * take a separate path: they add to a running total and drive the label through hidden, showing,
 * visible and hiding, and the main balance display catches up when the label has gone. Routines
 * test their reference to the controller after each wait, since it may have been destroyed
 * meanwhile.
 */
#include "meta/widget/UIPanelWidgetController.h"

#include <algorithm>
#include <string>

#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "Engine/UI/Layout.h"
#include "meta/MetaServiceUtilities.h"
#include "meta/numbers/GSUINumberManager.h"

namespace TessorinSDK {

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

// These texts name data already stored on devices, so changing one makes an earlier saved position
// unreadable.
const std::string kKeyX = std::string(UIPanelWidgetController::WIDGET_POSITION_KEY) + "_x";
// The presence of this key is also the test for whether a position was ever saved.
const std::string kKeyY = std::string(UIPanelWidgetController::WIDGET_POSITION_KEY) + "_y";
const std::string kKeyFromBottom =
    std::string(UIPanelWidgetController::WIDGET_POSITION_RELATIVE_KEY) + "_fromBottom";

// In the parent's local units. Below this distance Update stops gliding and sets the exact target,
// which a damped approach might take many frames to reach.
constexpr float kSnapDistance = 0.01f;

// Eases in and out: progress 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5. A duration of
// zero or less counts as finished, which also avoids dividing by zero.
float SmoothStep(float elapsed, float duration) {
    const float t = Engine::Mathf::Clamp01(duration > 0 ? elapsed / duration : 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Vector2 Lerp(Vector2 from, Vector2 to, float e) {
    return from + (to - from) * e;
}

// Where the card's pivot stands when its near (`far` false) or far edge rests on the parent's
// along one axis (`vertical` for y); 0 while either is missing.
float PivotAtEdge(const RectTransform* parent, const RectTransform* card, bool vertical, bool far) {
    if (!parent || !card) return 0;
    // For a parent from -500 to 500 and a card 300 wide with pivot 0.5, the near edge gives -500 +
    // 150 = -350 and the far edge 500 - 150 = 350. Because the pivot is read here, the result
    // holds for other pivots too.
    const Engine::Rect bounds = parent->GetRect();
    const float size = vertical ? card->GetRect().height : card->GetRect().width;
    const float pivot = vertical ? card->GetPivot().y : card->GetPivot().x;
    if (far) return (vertical ? bounds.YMax() : bounds.XMax()) - size * (1.0f - pivot);
    return (vertical ? bounds.YMin() : bounds.XMin()) + size * pivot;
}

} // namespace

// The lower bound wins when the range is inverted, as when the card is taller than its parent:
// with lower 50 and upper -50 the result is 50 for every value. std::clamp has undefined behaviour
// for such a range.
float UIPanelWidgetController::ClampLowerFirst(float value, float lower, float upper) {
    if (value < lower || upper < lower) return lower;
    return value > upper ? upper : value;
}

// Geometry

float UIPanelWidgetController::LeftX() const {
    return PivotAtEdge(_parentRectTransform.Get(), _widgetRectTransform.Get(), false, false);
}

float UIPanelWidgetController::RightX() const {
    return PivotAtEdge(_parentRectTransform.Get(), _widgetRectTransform.Get(), false, true);
}

float UIPanelWidgetController::CenterX() const {
    // The middle of the parent, not a resting place for the card; it serves to decide which side a
    // position belongs to.
    const RectTransform* parent = _parentRectTransform.Get();
    if (!parent) return 0;
    return (parent->GetRect().XMin() + parent->GetRect().XMax()) / 2.0f;
}

float UIPanelWidgetController::BottomY() const {
    return PivotAtEdge(_parentRectTransform.Get(), _widgetRectTransform.Get(), true, false);
}

float UIPanelWidgetController::TopY() const {
    return PivotAtEdge(_parentRectTransform.Get(), _widgetRectTransform.Get(), true, true);
}

// Lifecycle

void UIPanelWidgetController::Awake() {
    // Comes before the balance is written below, so the manager is initialised by the time numbers
    // are looked up in it.
    if (_numberManager) _numberManager->Init();
    MetaService* service = _metaService.Get();
    if (service && service->IsTNUser()) {
        // Removing before adding keeps a single registration if this handler is already on the
        // list; a second one would count each added amount twice.
        service->OnBalanceUpdated.Remove({this, &UIPanelWidgetController::OnBalanceUpdated});
        service->OnBalanceUpdated.Add({this, &UIPanelWidgetController::OnBalanceUpdated});
        // The balance stored before the panel opened; later updates arrive by the event.
        if (const BalanceData* current = service->CurrentBalance()) {
            _latestCoinBalance = current->coinBalance;
            SetNumber(NUMBER_KEY_COIN, _latestCoinBalance);
        }
    }
    if (Engine::GameObject* card = _widgetObject.Get()) {
        // The card stays hidden from here until the slide-in shows it. For users whom Start turns
        // away it is not shown by this code at all.
        card->SetActive(false);
        _widgetRectTransform = card->GetComponent<RectTransform>();
        if (Engine::Transform* parent = card->GetTransform()->GetParent())
            _parentRectTransform = dynamic_cast<RectTransform*>(parent);
    }
    if (UISafeArea* area = _parentSafeArea.Get()) {
        area->OnSafeAreaChanged.Remove({this, &UIPanelWidgetController::OnSafeAreaChanged});
        area->OnSafeAreaChanged.Add({this, &UIPanelWidgetController::OnSafeAreaChanged});
    }
    if (RectTransform* label = LabelRect()) {
        // Sets position and state together, so the label's first cycle starts from a matching
        // pair.
        label->SetAnchoredPosition({0, HIDDEN_Y_POSITION});
        _coinLabelState = CoinLabelState::Hidden;
    }
}

void UIPanelWidgetController::Init(std::shared_ptr<UIPanelData> data) {
    // Null data is not passed on, so the base class's Init does not run for it.
    if (data) UIPanelController::Init(std::move(data));
}

void UIPanelWidgetController::Start() {
    MetaService* service = _metaService.Get();
    // Without placement _isInitialized stays false, and Update and OnSafeAreaChanged then return
    // at once.
    if (!service || !service->IsTNUser() || !_widgetObject) return;
    StartCoroutine(PlacementRoutine(Engine::Ref<UIPanelWidgetController>(this)));
}

void UIPanelWidgetController::OnDestroy() {
    // Both handlers are bound to this object, so they have to come off the lists before it goes
    // away.
    if (UISafeArea* area = _parentSafeArea.Get())
        area->OnSafeAreaChanged.Remove({this, &UIPanelWidgetController::OnSafeAreaChanged});
    if (MetaService* service = _metaService.Get())
        service->OnBalanceUpdated.Remove({this, &UIPanelWidgetController::OnBalanceUpdated});
}

// Placement

Engine::Routine UIPanelWidgetController::PlacementRoutine(Engine::Ref<UIPanelWidgetController> self) {
    // Two layout passes, a frame apart, so the safe area and the card have their final sizes.
    if (RectTransform* parent = self->_parentRectTransform.Get())
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    // The wait lets a frame pass. Afterwards both the controller and the card have to be tested
    // again, since either may be gone.
    co_yield nullptr;
    if (!self || !self->_widgetObject) co_return;
    if (RectTransform* parent = self->_parentRectTransform.Get())
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    co_yield nullptr;
    if (!self) co_return;
    // Runs after both layout passes, because the edges are worked out from the rectangles' sizes;
    // earlier sizes would give a wrong position.
    self->InitializePosition();
    if (Engine::GameObject* card = self->_widgetObject.Get()) card->SetActive(false);
    const auto delay = std::make_shared<const Engine::WaitForSeconds>(INITIAL_DELAY_TIME);
    co_yield delay;
    if (!self || !self->_widgetObject) co_return;
    // Runs as a routine of its own, so this one ends here.
    self->StartCoroutine(SlideInAnimation(self));
}

void UIPanelWidgetController::InitializePosition() {
    RectTransform* card = _widgetRectTransform.Get();
    if (!card || !_parentRectTransform) return;
    const Vector2 position =
        Engine::PlayerPrefs::HasKey(kKeyY) ? LoadSavedPosition() : GetDefaultInitialPosition();
    // Card and target get the same position, so Update has no distance to glide over.
    card->SetAnchoredPosition(position);
    _targetPosition = position;
    UpdateImageBackgroundPosition(position);
    _isInitialized = true;
}

Engine::Vector2 UIPanelWidgetController::LoadSavedPosition() const {
    if (!Engine::PlayerPrefs::HasKey(kKeyY)) return GetDefaultInitialPosition();
    // The stored x serves just to choose a side, and the exact x is taken from the present edges.
    // An x of 350 saved on a wide screen therefore still means the right edge on a narrow one. A
    // missing x counts as right.
    const bool left = Engine::PlayerPrefs::HasKey(kKeyX) && Engine::PlayerPrefs::GetFloat(kKeyX) < CenterX();
    const float x = left ? LeftX() : RightX();
    const float bottom = BottomY();
    // The distance from the bottom is preferred, since it keeps its meaning when the parent's size
    // changes; the plain y is the fallback. With a lowest position of -300, a highest of 300 and a
    // stored distance of 700, y comes to 400 and is then clamped to 300.
    const float y = Engine::PlayerPrefs::HasKey(kKeyFromBottom)
                        ? bottom + Engine::PlayerPrefs::GetFloat(kKeyFromBottom)
                        : Engine::PlayerPrefs::GetFloat(kKeyY);
    // A smaller screen or safe area than the one the position was saved on must not leave the
    // card off screen for good.
    return {x, ClampLowerFirst(y, bottom, TopY())};
}

Engine::Vector2 UIPanelWidgetController::GetDefaultInitialPosition() const {
    MetaService* service = _metaService.Get();
    const MetaSettings* settings = service ? service->Settings() : nullptr;
    // Without settings the card goes to the left edge, 30 units by default naming aside, above its
    // lowest position.
    if (!settings) return {LeftX(), BottomY() + INITIAL_OFFSET_FROM_BOTTOM};
    const float x = settings->IsWidgetRight ? RightX() : LeftX();
    // The margin counts inwards from the chosen edge, so it is subtracted at the top and added at
    // the bottom.
    const float y =
        settings->IsWidgetTop ? TopY() - settings->widgetMargin : BottomY() + settings->widgetMargin;
    return {x, y};
}

void UIPanelWidgetController::SavePosition(Vector2 position) {
    Engine::PlayerPrefs::SetFloat(kKeyX, position.x);
    Engine::PlayerPrefs::SetFloat(kKeyY, position.y);
    // The bottom can be worked out only when both rectangles exist. Without them BottomY returns 0
    // and a wrong distance would be stored, so the earlier value is left alone.
    if (_parentRectTransform && _widgetRectTransform)
        Engine::PlayerPrefs::SetFloat(kKeyFromBottom, position.y - BottomY());
    Engine::PlayerPrefs::Save();
}

void UIPanelWidgetController::OnSafeAreaChanged() {
    if (!_isInitialized || !_widgetRectTransform || !_parentRectTransform || _isSlidingIn) return;
    // Moves the target and not the card, so Update glides the card to its new place instead of
    // making it jump.
    _targetPosition = Engine::PlayerPrefs::HasKey(kKeyY) ? LoadSavedPosition() : GetDefaultInitialPosition();
}

void UIPanelWidgetController::UpdateImageBackgroundPosition(Vector2 position) {
    RectTransform* background = _imageBackground.Get();
    if (!background || !_parentRectTransform) return;
    // A card exactly on the centre counts as on the right.
    const bool left = position.x < CenterX();
    // Written only on a change: a card at rest applies this every frame.
    const Vector2 anchored = background->GetAnchoredPosition();
    // Shifts the background 6 units towards the parent's middle on either side and keeps its
    // present y.
    const Vector2 side{left ? 6.0f : -6.0f, anchored.y};
    if (!(anchored == side)) background->SetAnchoredPosition(side);
    const Vector3 scale = background->GetLocalScale();
    // Mirrors the picture by the sign of x alone; the y and z scales are carried over so that
    // values set elsewhere survive.
    const Vector3 mirrored{left ? 1.0f : -1.0f, scale.y, scale.z};
    if (!(scale == mirrored)) background->SetLocalScale(mirrored);
}

Engine::Routine UIPanelWidgetController::SlideInAnimation(Engine::Ref<UIPanelWidgetController> self) {
    RectTransform* card = self->_widgetRectTransform.Get();
    RectTransform* parent = self->_parentRectTransform.Get();
    if (!card || !parent) co_return;
    // While this is set, Update, new presses and safe-area changes return early, so nothing else
    // moves the card during the slide.
    self->_isSlidingIn = true;
    if (Engine::GameObject* object = self->_widgetObject.Get()) object->SetActive(true);
    const Vector2 end = self->_targetPosition;
    // Just beyond the nearer edge: the card's far edge on the parent's edge.
    const float w = card->GetRect().width;
    // With a parent from -500 to 500 and a card 300 wide with pivot 0.5, a card bound for the left
    // starts at -650 and one bound for the right at 650. Either way it lies just outside the
    // parent.
    const float startX = end.x < self->CenterX() ? parent->GetRect().XMin() - w * (1.0f - card->GetPivot().x)
                                                 : parent->GetRect().XMax() + w * card->GetPivot().x;
    const Vector2 start{startX, end.y};
    card->SetAnchoredPosition(start);
    self->_targetPosition = end;
    self->_velocity = Vector2::Zero();
    float elapsed = 0;
    while (elapsed < SLIDE_ANIMATION_TIME) {
        elapsed += Engine::Time::DeltaTime();
        // Fetched again in each frame, because the rectangle may have gone during the wait.
        if (RectTransform* live = self->_widgetRectTransform.Get())
            live->SetAnchoredPosition(Lerp(start, end, SmoothStep(elapsed, SLIDE_ANIMATION_TIME)));
        co_yield nullptr;
        if (!self) co_return;
    }
    // Writes the end position exactly, whatever the last frame's easing left.
    if (RectTransform* live = self->_widgetRectTransform.Get()) live->SetAnchoredPosition(end);
    self->UpdateImageBackgroundPosition(end);
    // Cleared last. Card and target agree by now, so Update takes over without a visible step.
    self->_isSlidingIn = false;
}

// Pointer and glide

void UIPanelWidgetController::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    RectTransform* card = _widgetRectTransform.Get();
    if (_isSlidingIn || !card || !_parentRectTransform) return;
    // Set only for a press that passed the checks above; OnDrag ignores moves and OnPointerUp does
    // not report a tap without it.
    _isDragging = true;
    _hasDragged = false;
    Vector2 local;
    Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        _parentRectTransform.Get(), eventData.position, eventData.pressEventCamera, local);
    // The pointer and card positions at the press are kept together, so the card later moves by
    // the pointer's travel and does not jump to put its pivot under the finger.
    _dragStartPosition = local;
    _widgetStartPosition = card->GetAnchoredPosition();
    // Ends a glide that is still under way: with the target at the present position and no speed
    // left, the card stays where it was caught.
    _targetPosition = _widgetStartPosition;
    _velocity = Vector2::Zero();
}

void UIPanelWidgetController::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (!_isDragging || !_widgetRectTransform || !_parentRectTransform) return;
    _hasDragged = true;
    Vector2 local;
    Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        _parentRectTransform.Get(), eventData.position, eventData.pressEventCamera, local);
    // Up to the parent's very edges; across, always against the edge on the pointer's side.
    const float y =
        ClampLowerFirst(_widgetStartPosition.y + (local.y - _dragStartPosition.y), BottomY(), TopY());
    const float x = local.x < CenterX() ? LeftX() : RightX();
    // Only the target changes here. The card follows in Update, which is what smooths its jump
    // from one side to the other.
    _targetPosition = {x, y};
    UpdateImageBackgroundPosition(_targetPosition);
}

void UIPanelWidgetController::OnPointerUp(Engine::UI::PointerEventData&) {
    const bool wasDragging = _isDragging;
    _isDragging = false;
    // Stores the target and not the card's present position, since the card may still be gliding
    // when the finger lifts.
    if (_widgetRectTransform) SavePosition(_targetPosition);
    // A press that ended without a single OnDrag call counts as a tap.
    if (wasDragging && !_hasDragged) OnWidgetClicked();
}

void UIPanelWidgetController::Update() {
    RectTransform* card = _widgetRectTransform.Get();
    if (!_isInitialized || !card || _isSlidingIn) return;
    const Vector2 position = card->GetAnchoredPosition();
    if ((position - _targetPosition).Magnitude() < kSnapDistance) {
        // Written only when it differs, so a card at rest is not moved again every frame.
        if (!(position == _targetPosition)) card->SetAnchoredPosition(_targetPosition);
        UpdateImageBackgroundPosition(_targetPosition);
        return;
    }
    // _velocity is kept between frames and updated by this call. A caller that restarts the motion
    // has to zero it, as the press and the slide-in do.
    card->SetAnchoredPosition(Engine::Mathf::SmoothDamp(position, _targetPosition, _velocity, _smoothTime,
                                                        _maxSpeed, Engine::Time::DeltaTime()));
}

void UIPanelWidgetController::OnWidgetClicked() {
    MetaService* service = _metaService.Get();
    // A tap does nothing unless the settings turn this on; missing settings count as off.
    if (!service || !service->Settings() || !service->Settings()->ShouldOpenTnAppFromWidget) return;
    MetaServiceUtilities::TryOpenTNApp();
    // Logged whatever came of the attempt above, as its outcome is not looked at here.
    service->LogOnTNAppOpenClicked();
}

// New-coins label

void UIPanelWidgetController::SetNumber(const char* id, int64_t value) {
    if (!_numberManager) return;
    // An id unknown to the manager is skipped without an error.
    if (VereRider::Number* number = _numberManager->GetNumber(id)) number->Set(value);
}

RectTransform* UIPanelWidgetController::LabelRect() const {
    const Engine::UI::Text* label = _newCoinAmountLabel.Get();
    // Looked up on each call and null when there is no label, so routines call it again after a
    // wait instead of keeping the pointer.
    return label ? label->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

bool UIPanelWidgetController::CanRunRoutines() const {
    // A closed panel still takes the amounts; its routines start when it is copied again.
    return GetGameObject()->ActiveInHierarchy();
}

void UIPanelWidgetController::OnBalanceUpdated(BalanceData* balance) {
    if (!balance || !_newCoinAmountLabel) return;
    _latestCoinBalance = balance->coinBalance;
    // Adds up over one label cycle. If 50 arrives and then 20 while the label is still up, it
    // shows 50 and then 70.
    _accumulatedCoinAmount += balance->coinAdded;
    SetNumber(NUMBER_KEY_NEW_COIN, _accumulatedCoinAmount);
    switch (_coinLabelState) {
    case CoinLabelState::Hidden:
        // Without added coins there is nothing to announce, so the new balance goes straight to
        // the main display. Otherwise the display waits until the label has hidden.
        if (balance->coinAdded != 0) {
            StartCoinLabelAnimation();
        } else {
            _accumulatedCoinAmount = 0;
            SetNumber(NUMBER_KEY_COIN, _latestCoinBalance);
        }
        break;
    case CoinLabelState::Showing:
        // The label is still on its way up with its full hold ahead, so the new total needs no
        // restart.
        ApplyPunchScale();
        break;
    case CoinLabelState::Visible:
        ApplyPunchScale();
        // Begins the hold anew, so the changed total stays readable for the full time and not just
        // for the remainder.
        RestartVisible();
        break;
    case CoinLabelState::Hiding:
        ApplyPunchScale();
        // Stops the hide before it can clear the total, so the label comes up again with the old
        // and new amounts together.
        StartCoinLabelAnimation();
        break;
    }
}

void UIPanelWidgetController::StartCoinLabelAnimation() {
    // One label routine at a time: two would write the position and the state against each other.
    if (_coinLabelRoutine) StopCoroutine(_coinLabelRoutine);
    _coinLabelRoutine = {};
    if (CanRunRoutines())
        _coinLabelRoutine = StartCoroutine(CoinLabelShowAndHold(Engine::Ref<UIPanelWidgetController>(this)));
}

void UIPanelWidgetController::RestartVisible() {
    if (_coinLabelRoutine) StopCoroutine(_coinLabelRoutine);
    _coinLabelRoutine = {};
    // Starts at the hold and skips the slide, because the label is already up.
    if (CanRunRoutines())
        _coinLabelRoutine = StartCoroutine(CoinLabelVisible(Engine::Ref<UIPanelWidgetController>(this)));
}

void UIPanelWidgetController::ApplyPunchScale() {
    // Never stopped by the card: several may run at once.
    if (_newCoinAmountLabel && CanRunRoutines())
        StartCoroutine(Punch(Engine::Ref<UIPanelWidgetController>(this)));
}

Engine::Routine UIPanelWidgetController::CoinLabelShowAndHold(Engine::Ref<UIPanelWidgetController> self) {
    if (!self->LabelRect()) co_return;
    self->_coinLabelState = CoinLabelState::Showing;
    // A show that interrupts a hide also starts from the bottom, wherever the label was at that
    // moment.
    self->LabelRect()->SetAnchoredPosition({0, HIDDEN_Y_POSITION});
    // Yielding the inner routine waits for it to finish, so the state turns Visible once the label
    // has arrived.
    co_yield SlideCoinLabel(self, {0, HIDDEN_Y_POSITION}, {0, VISIBLE_Y_POSITION});
    if (!self) co_return;
    self->_coinLabelState = CoinLabelState::Visible;
    co_yield CoinLabelVisible(self);
}

Engine::Routine UIPanelWidgetController::SlideCoinLabel(Engine::Ref<UIPanelWidgetController> self,
                                                        Vector2 from, Vector2 to) {
    const float duration = self->_coinLabelAnimationTime;
    float elapsed = 0;
    while (elapsed < duration) {
        // Time is added before the position is written, so the label already moves in the first
        // frame.
        elapsed += Engine::Time::DeltaTime();
        if (RectTransform* label = self->LabelRect())
            label->SetAnchoredPosition(Lerp(from, to, SmoothStep(elapsed, duration)));
        co_yield nullptr;
        if (!self) co_return;
    }
    if (RectTransform* label = self->LabelRect()) label->SetAnchoredPosition(to);
}

Engine::Routine UIPanelWidgetController::CoinLabelVisible(Engine::Ref<UIPanelWidgetController> self) {
    // Set here as well as in the caller, since RestartVisible enters at this point directly.
    self->_coinLabelState = CoinLabelState::Visible;
    const auto hold = std::make_shared<const Engine::WaitForSeconds>(self->_coinLabelShowDuration);
    co_yield hold;
    // Hides only if the label is still in the state in which the hold began; otherwise something
    // else has taken over the cycle.
    if (!self || self->_coinLabelState != CoinLabelState::Visible) co_return;
    co_yield CoinLabelHide(self);
}

Engine::Routine UIPanelWidgetController::CoinLabelHide(Engine::Ref<UIPanelWidgetController> self) {
    if (!self->LabelRect()) co_return;
    self->_coinLabelState = CoinLabelState::Hiding;
    co_yield SlideCoinLabel(self, {0, VISIBLE_Y_POSITION}, {0, HIDDEN_Y_POSITION});
    if (!self) co_return;
    self->_coinLabelState = CoinLabelState::Hidden;
    // The total is cleared only after the slide down, so an amount arriving during the hide still
    // adds to it. From a balance of 1000, additions of 50 and 20 show as 70 on the label, and the
    // main display goes to 1070 here.
    self->_accumulatedCoinAmount = 0;
    self->SetNumber(NUMBER_KEY_COIN, self->_latestCoinBalance);
}

Engine::Routine UIPanelWidgetController::Punch(Engine::Ref<UIPanelWidgetController> self) {
    RectTransform* label = self->LabelRect();
    if (!label) co_return;
    const float peak = self->_punchScaleAmount;
    const float half = self->_punchAnimationTime / 2.0f;
    const Vector3 one = Vector3::One();
    const Vector3 top{peak, peak, peak};
    // Linear both ways, from (1, 1, 1) whatever the present scale.
    for (int leg = 0; leg < 2; ++leg) {
        // The first leg goes up to the peak and the second back down, each in half the time. With
        // a peak of 1.2 the scale is 1.1 midway through either leg.
        const Vector3 from = leg == 0 ? one : top;
        const Vector3 to = leg == 0 ? top : one;
        float elapsed = 0;
        while (elapsed < half) {
            elapsed += Engine::Time::DeltaTime();
            const float t = Engine::Mathf::Clamp01(half > 0 ? elapsed / half : 1.0f);
            if (RectTransform* live = self->LabelRect()) live->SetLocalScale(Vector3::Lerp(from, to, t));
            co_yield nullptr;
            if (!self) co_return;
        }
    }
    // Each punch ends by writing a scale of exactly 1, so after the last of several overlapping
    // ones the label is back at normal size.
    if (RectTransform* live = self->LabelRect()) live->SetLocalScale(one);
}

} // namespace TessorinSDK
