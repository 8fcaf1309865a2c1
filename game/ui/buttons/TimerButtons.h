#pragma once

#include <memory>

#include "Engine/Object.h"
#include "Engine/UI/Text.h"
#include "flow/levels/LevelManagerBase.h"
#include "ui/buttons/MyButton.h"
#include "flow/data/AdditionalTime.h"

namespace UI::Buttons {

// After a time-out loss: more seconds on the same board, paid with coins.
class CoinTimeButton : public MyButton {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Text> _timeText;
    Engine::Ref<Engine::UI::Text> _priceText;
    std::shared_ptr<Infrastructure::AdditionalTime> _additionalTime;
    Engine::Ref<Infrastructure::LevelManagerBase> _levelManager;

    // The AddTime coin price; -1 when the price map has no such entry.
    static int Price();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void TryAddTimeCoin();
    bool _subscribed = false;
};

// After a time-out loss: more seconds on the same board for a rewarded video.
class RewardTimeButton : public MyButton {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Text> _timeText;
    std::shared_ptr<Infrastructure::AdditionalTime> _additionalTime;
    Engine::Ref<Infrastructure::LevelManagerBase> _levelManager;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void TryAddTimeReward();
    bool _subscribed = false;
};

// "+30 sec": the extra time rounded to whole seconds, ties to even.
std::string AdditionalTimeLabel(float seconds);

// The same for both buttons: back to the game window, the level resumed with the seconds added.
void GiveAdditionalTime(Infrastructure::LevelManagerBase* levelManager, float seconds);

} // namespace UI::Buttons
