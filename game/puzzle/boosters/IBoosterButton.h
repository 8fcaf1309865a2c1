#pragma once

#include "Engine/Event.h"
#include "flow/state/RewardType.h"

namespace Gameplay {

// What the boosters use of a booster button in the game window's HUD.
class IBoosterButton {
public:
    virtual ~IBoosterButton() = default;
    virtual void Show(bool immediate) = 0;
    virtual void Hide(bool immediate) = 0;
    // Raised on each tap of the button.
    virtual Engine::Event<>& Clicked() = 0;
    virtual void RefreshBoosterCount(Infrastructure::RewardType rewardType) = 0;
};

} // namespace Gameplay
