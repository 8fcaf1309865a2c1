/*
 * Decides each frame whether the floating booster button shows, and keeps its label and animations
 * in step with the running boost. Update asks WantsToOpen, which combines the kit and booster
 * switches with the registered conditions; OnEnable registers the button's own CanBeOpened there,
 * and the popup as a click action. While visible, Update reads the boost data from the shared
 * handler and tells four cases apart: no boost, paused for an ad, expired or counting down. The
 * `visible` and `blinks` flags keep Show, Hide and Pulse from being replayed each frame.
 */
#include "kit/booster/CoinBoosterButton.h"

#include <algorithm>

#include "Engine/GameObject.h"
#include "core/ui/UISafeArea.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "kit/meta/Draggable.h"

namespace FelsorSDK::TessoMeta {

namespace {

// The key of the kit root's popup action: any copy of it removes the subscribed one.
const char kShowBoosterPopupKey = 0;

template <class D> bool Contains(const std::vector<D>& list, const D& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Erasing keeps the others in order; an absent item is ignored.
template <class D> void RemoveOne(std::vector<D>& list, const D& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

CoinBoosterButton::ClickAction CoinBoosterButton::ShowBoosterPopupAction() {
    return ClickAction(&kShowBoosterPopupKey, [] { BoosterViewHost::ShowBoosterPopup(); });
}

// An existing Draggable, on this object or on the dragged part, is kept and only switched off when
// dragging is not wanted; one is added only when none is found.
void CoinBoosterButton::Awake() {
    if (!adService) adService = BoosterViewHost::FindAdService();
    Engine::GameObject* dragged = _mainView ? _mainView->GetGameObject() : nullptr;
    Draggable* existing = GetComponent<Draggable>();
    if (!existing && dragged) existing = dragged->GetComponent<Draggable>();
    if (existing) {
        if (!_dragable) existing->SetEnabled(false);
        return;
    }
    if (!_dragable || !dragged) return;
    // On the dragged part itself, so the part is what it moves and what it stores.
    auto* draggable = dragged->AddComponent<Draggable>();
    if (!draggable) return;
    draggable->rectTransform = _mainView;
    if (!draggable->safeAreaRectTransform) {
        if (auto* area = GetComponentInParent<TessorinSDK::UISafeArea>(true)) {
            draggable->safeAreaRectTransform = area->GetRectTransform();
            // The stored position was read before the area was known.
            draggable->ClampToScreen();
        }
    }
}

void CoinBoosterButton::OnEnable() {
    if (!BoosterViewHost::KitEnabled()) return;
    // OnDisable builds equal delegates to remove these, so an entry added here needs its
    // counterpart there.
    RegisterOpenCondition(OpenCondition(this, &CoinBoosterButton::CanBeOpened));
    SubscribeOnClick(ShowBoosterPopupAction());
    if (auto* button = _button.Get())
        button->onClick.Add(Engine::Delegate<void()>(this, &CoinBoosterButton::OnClick));
}

void CoinBoosterButton::OnDisable() {
    if (!BoosterViewHost::KitEnabled()) return;
    DeRegisterOpenCondition(OpenCondition(this, &CoinBoosterButton::CanBeOpened));
    UnsubscribeOnClick(ShowBoosterPopupAction());
    if (auto* button = _button.Get())
        button->onClick.Remove(Engine::Delegate<void()>(this, &CoinBoosterButton::OnClick));
}

void CoinBoosterButton::RegisterOpenCondition(OpenCondition condition) {
    if (!condition) return;
    // Compared through the pointer: each entry has its own allocation, so comparing the pointers
    // would never find a duplicate.
    for (const auto& held : _openConditions.items)
        if (*held == condition) return;
    _openConditions.items.push_back(std::make_shared<const OpenCondition>(std::move(condition)));
}

void CoinBoosterButton::DeRegisterOpenCondition(const OpenCondition& condition) {
    auto& items = _openConditions.items;
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& held) { return *held == condition; });
    if (it != items.end()) items.erase(it);
}

size_t CoinBoosterButton::OpenConditionCount(const OpenCondition& condition) const {
    return static_cast<size_t>(std::count_if(_openConditions.items.begin(), _openConditions.items.end(),
                                             [&](const auto& held) { return *held == condition; }));
}

// Refuses an empty delegate and one already held, so a click runs each action once.
void CoinBoosterButton::SubscribeOnClick(ClickAction action) {
    if (!action || Contains(_onClick.items, action)) return;
    _onClick.items.push_back(std::move(action));
}

void CoinBoosterButton::UnsubscribeOnClick(const ClickAction& action) {
    RemoveOne(_onClick.items, action);
}

// The global switch, the mute or an active popup refuses first. After that a loaded rewarded video
// is enough; without one, existing boost data still keeps the button up, so the time left stays in
// view.
bool CoinBoosterButton::CanBeOpened() {
    if (ForcedOff) return false;
    if (muteTnBooster && muteTnBooster->Value()) return false;
    if (CoinBoosterPopup::IsActive || CoinBoosterConfirmationPopup::IsActive) return false;
    TessorinSDK::AdService* ads = adService.Get();
    if (ads && ads->RewardedVideoLoaded()) return true;
    if (!BoosterViewHost::KitEnabled()) return false;
    CoinBoosterHandler* handler = BoosterViewHost::Handler();
    return handler && handler->CoinBoosterDataValue().has_value();
}

// The check stops at the first condition that fails. _openByDefault counts only while the list is
// empty, which is not the case once OnEnable has registered CanBeOpened.
bool CoinBoosterButton::WantsToOpen() {
    if (!BoosterViewHost::KitEnabled()) return false;
    CoinBoosterHandler* handler = BoosterViewHost::Handler();
    if (!handler || !handler->IsOn()) return false;
    if (_openConditions.items.empty()) return _openByDefault;
    // By index: a condition may change the list.
    for (size_t i = 0; i < _openConditions.items.size(); ++i) {
        const std::shared_ptr<const OpenCondition> condition = _openConditions.items[i];
        if (!(*condition)()) return false;
    }
    return true;
}

void CoinBoosterButton::Play(const char* state) {
    if (auto* animator = _animator.Get()) animator->Play(state);
}

// `visible` is set even without an animator, where Play does nothing; Update relies on the flag,
// not on the animation.
void CoinBoosterButton::Show() {
    visible = true;
    Play(kShowState);
}

void CoinBoosterButton::Hide() {
    visible = false;
    Play(kHideState);
}

void CoinBoosterButton::SetArrow(bool enabled) {
    if (auto* arrow = _arrow.Get()) arrow->SetEnabled(enabled);
}

void CoinBoosterButton::SetLabel(const char* text) {
    // Forgets the shown seconds, so the next SetTimeLeft compares its text again even if the
    // number is the same as before.
    _labelSeconds = -1;
    Engine::UI::Text* label = _timerText.Get();
    if (label && label->GetText() != text) label->SetText(text);
}

void CoinBoosterButton::SetTimeLeft(float seconds) {
    const long whole = WholeSecondsLeft(seconds);
    Engine::UI::Text* label = _timerText.Get();
    if (!label || whole == _labelSeconds) return;
    _labelSeconds = whole;
    char text[kTimeLeftTextSize];
    FormatTimeLeft(whole, text);
    if (label->GetText() != text) label->SetText(text);
}

void CoinBoosterButton::Update() {
    const bool wants = WantsToOpen();
    if (wants && !visible)
        Show();
    else if (!wants && visible)
        Hide();
    // A hidden button leaves its label, arrow and `blinks` as they are until it shows again.
    if (!visible) return;

    CoinBoosterHandler* handler = BoosterViewHost::Handler();
    const auto* data =
        handler && handler->CoinBoosterDataValue() ? &*handler->CoinBoosterDataValue() : nullptr;
    if (!data) {
        SetLabel(DEFAULT_TIMER_TEXT);
        if (blinks) {
            blinks = false;
            SetArrow(false);
        }
        return;
    }
    // From here `data` is set, so `handler` is not null either.
    if (Engine::Animator* arrow = _arrow.Get(); arrow && !arrow->IsActiveAndEnabled())
        arrow->SetEnabled(true);
    // The boost's clock stands still while an ad shows, and so does the label.
    if (handler->IsPausedForAds) return;
    const float now = handler->Now();
    // Tested before the pulse below, whose threshold an expired boost has passed too; the other
    // way round, Pulse would start on a boost that has ended.
    if (data->IsExpired(now)) {
        blinks = false;
        // Once per end: the engine's Play starts a playing state over.
        Engine::Animator* animator = _animator.Get();
        if (animator && animator->CurrentState() != kExplodeState) animator->Play(kExplodeState);
        SetLabel(DEFAULT_TIMER_TEXT);
        SetArrow(false);
        return;
    }
    // `blinks` lets Pulse start once per boost; the expired branch above clears it, so the next
    // boost can pulse again.
    if (data->Elapsed(now) >= data->Duration() - CoinBoosterData::ExpiringPeriod && !blinks) {
        blinks = true;
        Play(kPulseState);
    }
    SetTimeLeft(data->TimeToExpire(now));
}

void CoinBoosterButton::OnClick() {
    // A copy: an action may subscribe or unsubscribe.
    const std::vector<ClickAction> actions = _onClick.items;
    for (const ClickAction& action : actions)
        action();
}

// A rectangle at y = 300 puts the button at y = 280, with x unchanged. The move comes before the
// change of parent.
void CoinBoosterButton::PlaceAt(Engine::UI::RectTransform* rect, bool overrideHierarchy) {
    if (!rect) return;
    const Engine::Vector3 at = rect->GetPosition();
    GetTransform()->SetPosition({at.x, at.y - kPlaceBelow, 0.0f});
    if (overrideHierarchy) GetTransform()->SetParent(rect, true);
}

// A negative delay counts as 0.
void CoinBoosterButton::SelfDestoy(float delay) {
    Engine::Object::Destroy(GetGameObject(), delay > 0.0f ? delay : 0.0f);
}

} // namespace FelsorSDK::TessoMeta
