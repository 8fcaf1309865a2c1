#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "puzzle/resources/CoinRewardView.h"

namespace Gameplay {

// Runs the multiply video after a won level and pays the extra coins.
class CoinReward : public Engine::Behaviour {
public:
    Engine::Ref<CoinRewardView> _coinRewardView;

    // The multiply button's tap.
    void TryMultiplyCoins();
    void OnRewarded(bool success);
    void AddCoins(int additionalCoins);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<ICoinRewardButton> _subscribedButton;
};

} // namespace Gameplay
