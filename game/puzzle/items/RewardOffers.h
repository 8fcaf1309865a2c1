#pragma once

#include <functional>

#include "flow/state/EconomyModel.h"
#include "flow/state/RewardResult.h"
#include "flow/state/RewardType.h"

namespace Gameplay {

// The game flow's offer services, as the board's reward locks call them.
class IRewardOffers {
public:
    using ResultCallback = std::function<void(UI::RewardResult)>;
    virtual ~IRewardOffers() = default;
    // The economy manager's model.
    virtual Infrastructure::EconomyModel EconomyModel() = 0;
    // The coin offer; the callback hears its one result, or nothing when no popup can be had.
    virtual void ShowCoinOffer(Infrastructure::RewardType type, ResultCallback callback, bool immediate) = 0;
    // The rewarded offer (tickets or a video), the same way.
    virtual void ShowOffer(Infrastructure::RewardType type, ResultCallback callback, int paidValue,
                           bool immediate) = 0;
};

// Filled by the game flow at start-up (not owned here); until then a reward lock opens no offer.
class RewardOffers {
public:
    RewardOffers() = delete;
    static IRewardOffers* Get();
    static void Set(IRewardOffers* offers);
};

} // namespace Gameplay
