/*
 * Offers lives for a rewarded video or for coins; both ways end in GiveHealth, which adds the
 * lives, raises OnGetHealth and hides the popup. The resource event is followed from Awake to
 * OnDestroy, so a disabled popup still hears of full health, but the timer event only while the
 * component is enabled. The timer's seconds decide whether the video button can be pressed.
 */
#include "ui/popups/HealthPopup.h"

#include <string>

#include "Engine/Debug.h"
#include "flow/economy/EconomyManager.h"
#include "flow/rewards/RewardShowService.h"
#include "puzzle/resources/HealthTimer.h"
#include "puzzle/resources/ResourceHandler.h"

namespace UI::Popups {

namespace {
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using Infrastructure::RewardType;

// The pointer leads into the price map, which keeps ownership; it is null, after a logged error,
// when there is no entry.
const Gameplay::BoosterPrice* AddHealthPrice() {
    const auto& map = Infrastructure::EconomyManager::BoosterPriceMap();
    auto it = map.find(RewardType::AddHealth);
    if (it != map.end()) return &it->second;
    Engine::Debug::LogError("[HealthPopup] the price map has no AddHealth entry");
    return nullptr;
}
} // namespace

void HealthPopup::Awake() {
    MyPopup::Awake();
    if (Buttons::MyButton* reward = _addHealthByReward.Get())
        reward->OnClick += Engine::Action(this, &HealthPopup::TryAddHealthByReward);
    RefreshRewardButton(Gameplay::HealthTimer::TimeForHealth());
    if (const Gameplay::BoosterPrice* price = AddHealthPrice())
        if (_healthCoinPrice) _healthCoinPrice->SetText(std::to_string(price->CoinPrice()));
    ResourceHandler::OnValueChanged +=
        Engine::Delegate<void(ResourceType, int)>(this, &HealthPopup::CheckClose);
}

void HealthPopup::OnEnable() {
    Gameplay::HealthTimer::OnHealthTimerChanged +=
        Engine::Delegate<void(float)>(this, &HealthPopup::RefreshRewardButton);
    // The seconds went on while it was away.
    RefreshRewardButton(Gameplay::HealthTimer::TimeForHealth());
}

void HealthPopup::OnDisable() {
    Gameplay::HealthTimer::OnHealthTimerChanged -=
        Engine::Delegate<void(float)>(this, &HealthPopup::RefreshRewardButton);
}

void HealthPopup::OnDestroy() {
    // Run here as well, so that the timer event keeps no delegate to a destroyed popup.
    OnDisable();
    if (Buttons::MyButton* reward = _addHealthByReward.Get())
        reward->OnClick -= Engine::Action(this, &HealthPopup::TryAddHealthByReward);
    ResourceHandler::OnValueChanged -=
        Engine::Delegate<void(ResourceType, int)>(this, &HealthPopup::CheckClose);
    MyPopup::OnDestroy();
}

int HealthPopup::HealthCount() const {
    return ResourceHandler::GetResourceCount(ResourceType::Health).first;
}

int HealthPopup::MaxHealthNumber() const {
    // The popup's own config wins; without one the timer's maximum counts.
    return _healthConfig ? _healthConfig->MaxHealthNumber() : Gameplay::HealthTimer::MaxHealth();
}

// Takes the seconds until the next life: 12.5 lets the video button be pressed, 0 turns it off.
void HealthPopup::RefreshRewardButton(float secondsToNextLife) {
    // The engine's button itself: the game button may not have woken yet to know it.
    if (Buttons::MyButton* reward = _addHealthByReward.Get())
        if (auto* button = reward->GetGameObject()->GetComponent<Engine::UI::Button>())
            button->SetInteractable(secondsToNextLife > 0);
}

void HealthPopup::TryAddHealthByReward() {
    // The answer may come after the popup is gone, so the callback holds a Ref and gives no life
    // once that is empty.
    Engine::Ref<HealthPopup> self = this;
    Infrastructure::Rewards::RewardShowService::ShowReward(RewardType::AddHealth, [self](bool rewarded) {
        HealthPopup* popup = self.Get();
        if (rewarded && popup) popup->GiveHealth(1, "AddHealthWithReward");
    });
}

void HealthPopup::TryAddHealthByCoins() {
    const Gameplay::BoosterPrice* price = AddHealthPrice();
    if (!price) return;
    // The price is looked up before any coins go, and lives are given only after the coins were
    // taken. A pack of 5 for 900 coins takes 900 and passes 5 to GiveHealth.
    if (!ResourceHandler::TrySubtractResource(ResourceType::Coin, price->CoinPrice(), true,
                                              "AddHealthWithCoins"))
        return;
    GiveHealth(price->PackCapacity(), "AddHealthWithCoins");
}

void HealthPopup::GiveHealth(int amount, const char* source) {
    ResourceHandler::AddResource(ResourceType::Health, amount, true, {}, true, source);
    OnGetHealth.Invoke();
    Hide();
}

// With a maximum of 5, a change to 4 leaves the popup alone and a change to 5 hides it. The count
// is read anew instead of taken from the second argument.
void HealthPopup::CheckClose(ResourceType type, int) {
    // Also when hidden: a life refilled in the background may fill health up.
    if (type == ResourceType::Health && HealthCount() >= MaxHealthNumber()) Hide();
}

} // namespace UI::Popups
