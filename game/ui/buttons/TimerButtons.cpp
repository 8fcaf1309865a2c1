/*
 * Sells or gives extra seconds for the current level through two buttons that differ in how they
 * are paid. The coin button subtracts its price first, the video button waits for the result of
 * the reward video, and both then call GiveAdditionalTime. Labels are filled once in Start, from
 * the same Seconds helper that later decides the amount given.
 */
#include "ui/buttons/TimerButtons.h"

#include <cmath>
#include <string>

#include "Engine/Debug.h"
#include "flow/economy/EconomyManager.h"
#include "kit/core/Helper.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/RewardVideo.h"
#include "ui/SceneUI.h"

namespace UI::Buttons {

using Infrastructure::RewardType;

std::string AdditionalTimeLabel(float seconds) {
    // lrint rounds in the current mode: to nearest, ties to even.
    const long whole = std::lrint(seconds);
    // With ties going to even, 12.5 seconds reads "+12" and 13.5 reads "+14". The unit goes
    // through localization.
    return "+" + std::to_string(whole) + " " + Utils::Helper::TryGetLocalize("sec");
}

void GiveAdditionalTime(Infrastructure::LevelManagerBase* levelManager, float seconds) {
    // The windows are swapped if the scene UI exists; without it the level still gets its time.
    if (SceneUI* ui = SceneUI::IsInitialized() ? SceneUI::Instance() : nullptr) {
        if (ui->LosingWindow()) ui->LosingWindow()->Enable(false);
        if (ui->GameWindow()) ui->GameWindow()->Enable(true);
    }
    Gameplay::Level* level = levelManager ? levelManager->CurrentLevel() : nullptr;
    if (!level) return;
    // The level is resumed before the seconds are added, so the time goes to the timer of the
    // resumed level.
    level->RestartLevelByAdditionalTime();
    if (Gameplay::LevelTimer* timer = level->GetLevelTimer()) timer->AddTime(seconds);
}

namespace {
float Seconds(const std::shared_ptr<Infrastructure::AdditionalTime>& data) {
    // Without data, the default that a fresh AdditionalTime carries is used, so label and reward
    // still agree.
    return data ? data->RewardAdditionalTime() : Infrastructure::AdditionalTime()._rewardAdditionalTime;
}
} // namespace

int CoinTimeButton::Price() {
    const auto& map = Infrastructure::EconomyManager::BoosterPriceMap();
    auto it = map.find(RewardType::AddTime);
    // A negative value stands for a missing entry, which keeps it apart from a price of 0.
    return it == map.end() ? -1 : it->second.CoinPrice();
}

void CoinTimeButton::Start() {
    if (_timeText) _timeText->SetText(AdditionalTimeLabel(Seconds(_additionalTime)));
    if (_priceText) _priceText->SetText(std::to_string(Price()));
    OnClick += Engine::Action(this, &CoinTimeButton::TryAddTimeCoin);
    // Lets OnDestroy skip the removal when Start never ran.
    _subscribed = true;
}

void CoinTimeButton::OnDestroy() {
    MyButton::OnDestroy();
    if (_subscribed) OnClick -= Engine::Action(this, &CoinTimeButton::TryAddTimeCoin);
}

void CoinTimeButton::TryAddTimeCoin() {
    // Read once per click, so the price that is checked, logged and charged is the same one.
    const int price = Price();
    Engine::Debug::Log("[CoinTimeButton] TryAddTimeCoin " + std::to_string(price));
    // Without a price the time is not for sale, rather than free.
    if (price < 0) {
        Engine::Debug::LogError("[CoinTimeButton] the price map has no AddTime entry");
        return;
    }
    // Payment comes before the reward: when the subtraction fails, the method ends with the
    // windows and the level untouched.
    if (!Gameplay::ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Coin, price, true,
                                                        "AddTimeWithCoins"))
        return;
    Engine::Debug::Log("[CoinTimeButton] TryAddTime");
    GiveAdditionalTime(_levelManager.Get(), Seconds(_additionalTime));
}

void RewardTimeButton::Start() {
    if (_timeText) _timeText->SetText(AdditionalTimeLabel(Seconds(_additionalTime)));
    OnClick += Engine::Action(this, &RewardTimeButton::TryAddTimeReward);
    _subscribed = true;
}

void RewardTimeButton::OnDestroy() {
    MyButton::OnDestroy();
    if (_subscribed) OnClick -= Engine::Action(this, &RewardTimeButton::TryAddTimeReward);
}

void RewardTimeButton::TryAddTimeReward() {
    // The result can arrive after the button is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Engine::Ref<RewardTimeButton> self = this;
    Gameplay::RewardVideo::ShowReward(RewardType::AddTime, [self](bool rewarded) {
        RewardTimeButton* button = self.Get();
        // A video that earned no reward changes nothing. The level manager and the seconds are
        // read when the result arrives, not when the button was tapped.
        if (!rewarded || !button) return;
        GiveAdditionalTime(button->_levelManager.Get(), Seconds(button->_additionalTime));
    });
}

} // namespace UI::Buttons
