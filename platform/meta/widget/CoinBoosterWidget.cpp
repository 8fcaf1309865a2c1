/*
 * Mirrors the state of the service's coin booster in one widget item and reports it to the focus
 * manager. OnEnable finds the manager, takes the booster and subscribes; from then on the
 * booster's state and time events redraw the item, and state changes also raise or drop the
 * Activated trigger. The booster is held weakly, so each use locks it first and falls back to a
 * neutral result when it is gone. OnDisable unsubscribes and drops the trigger.
 */
#include "meta/widget/CoinBoosterWidget.h"

#include <cmath>
#include <cstdio>

#include "Engine/GameObject.h"
#include "core/root/TessorinMeta.h"
#include "meta/MetaService.h"

namespace TessorinSDK {

// Both parts are rounded down: 125.5 seconds gives 2 minutes and 5 seconds, "02:05", and 3600
// gives "60:00", as there is no hours field.
std::string CoinBoosterWidget::FormatRemaining(float remainingSeconds) {
    const long long minutes = static_cast<long long>(std::floor(remainingSeconds / 60.0f));
    const long long seconds = static_cast<long long>(std::floor(std::fmod(remainingSeconds, 60.0f)));
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

WidgetFocusManager* CoinBoosterWidget::FindFocusManager() const {
    // The nearest widget among the parents gives its manager; a manager standing on a parent
    // without a widget (it sits beside the widget) serves too.
    for (Engine::Transform* t = GetGameObject()->GetTransform(); t; t = t->GetParent()) {
        Engine::GameObject* object = t->GetGameObject();
        // An inactive object is passed over together with its components, and the search goes on
        // with its parent.
        if (!object->ActiveInHierarchy()) continue;
        // The first owner found ends the search, even if it has no manager to give.
        if (auto* owner = object->GetComponent<WidgetFocusOwner>()) return owner->GetWidgetFocusManager();
        if (auto* manager = object->GetComponent<WidgetFocusManager>()) return manager;
    }
    return nullptr;
}

void CoinBoosterWidget::Awake() {
    if (_metaService) return;
    if (TessorinMeta* root = TessorinMeta::Instance()) _metaService = root->GetService<MetaService>();
}

void CoinBoosterWidget::OnEnable() {
    // Looked up before the early returns below, since both TriggerActivated and DeactivateTrigger
    // work through it and do nothing without it.
    _widgetFocusManager = FindFocusManager();

    MetaService* service = _metaService.Get();
    if (!service) return;
    CoinBooster* found = service->GetCoinBooster();
    // Held weakly, so a disabling after the booster is gone has nothing to unsubscribe from.
    _coinBooster = found ? found->weak_from_this() : std::weak_ptr<CoinBooster>();
    const auto booster = _coinBooster.lock();
    if (!booster) return;
    booster->OnBoostStateChanged.Add({this, &CoinBoosterWidget::OnBoostStateChanged});
    booster->OnBoostTimeUpdate.Add({this, &CoinBoosterWidget::OnBoostTimeUpdate});
    UpdateBoostDisplay();
    // A boost restored from the store holds the focus from the first frame on.
    if (booster->IsBoostActive()) TriggerActivated();
}

void CoinBoosterWidget::OnDisable() {
    if (auto booster = _coinBooster.lock()) {
        booster->OnBoostStateChanged.Remove({this, &CoinBoosterWidget::OnBoostStateChanged});
        booster->OnBoostTimeUpdate.Remove({this, &CoinBoosterWidget::OnBoostTimeUpdate});
    }
    // Runs whether or not the booster still exists, so a disabled item does not leave its
    // Activated trigger behind.
    DeactivateTrigger();
}

void CoinBoosterWidget::OnBoostStateChanged(CoinBooster::BoostState state) {
    UpdateBoostDisplay();
    if (state == CoinBooster::BoostState::Active)
        TriggerActivated();
    else if (state == CoinBooster::BoostState::Inactive)
        DeactivateTrigger();
}

void CoinBoosterWidget::OnBoostTimeUpdate(float) {
    UpdateBoostDisplay();
}

void CoinBoosterWidget::UpdateBoostDisplay() {
    auto* image = _textImage.Get();
    const auto booster = _coinBooster.lock();
    if (!image || !booster) return;
    const float remaining = booster->RemainingBoostTime();
    // Both conditions count: an active boost with no time left already shows the idle text.
    if (booster->IsBoostActive() && remaining > 0.0f) {
        image->SetSprite(_spriteTimer);
        SetText(FormatRemaining(remaining));
    } else {
        image->SetSprite(_spriteText);
        SetText(kBoostText);
    }
}

void CoinBoosterWidget::StartBoost() {
    if (auto booster = _coinBooster.lock()) booster->StartBoost();
}

void CoinBoosterWidget::StopBoost() {
    if (auto booster = _coinBooster.lock()) booster->StopBoost();
}

float CoinBoosterWidget::GetCoinMultiplier() const {
    const auto booster = _coinBooster.lock();
    // A multiplier of 1 leaves amounts unchanged, matching CalculateBoostedCoins, which returns
    // baseCoins when there is no booster.
    return booster ? booster->CoinMultiplier() : 1.0f;
}

int CoinBoosterWidget::CalculateBoostedCoins(int baseCoins) const {
    const auto booster = _coinBooster.lock();
    return booster ? booster->CalculateBoostedCoins(baseCoins) : baseCoins;
}

void CoinBoosterWidget::TriggerActivated() {
    WidgetFocusManager* manager = _widgetFocusManager.Get();
    if (!manager) return;
    // The idle trigger is dropped before Activated is raised, so the two do not stand for the
    // booster together.
    manager->DeactivateTrigger(WidgetTriggerType::NotActivatedFor30Sec, WidgetType::Coinbooster);
    manager->TriggerWidget(WidgetTriggerType::Activated, WidgetType::Coinbooster);
}

void CoinBoosterWidget::DeactivateTrigger() {
    if (WidgetFocusManager* manager = _widgetFocusManager.Get())
        manager->DeactivateTrigger(WidgetTriggerType::Activated, WidgetType::Coinbooster);
}

} // namespace TessorinSDK
