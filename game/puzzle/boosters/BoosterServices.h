#pragma once

#include <functional>

#include "flow/state/EconomyModel.h"
#include "flow/state/RewardResult.h"
#include "flow/state/RewardType.h"
#include "puzzle/resources/BoosterPrice.h"

namespace Gameplay {

// What the boosters need of the game flow: the offer popups and the economy. The game flow sets
// the hooks at start-up; until then no offer opens, the economy model is unknown and the price
// tables are empty.
class BoosterServices {
public:
    using ResultCallback = std::function<void(UI::RewardResult)>;
    // Each answers whether an offer popup opened; only then does the callback hear one result.
    using ShowOfferFn =
        std::function<bool(Infrastructure::RewardType, ResultCallback, int paidValue, bool immediate)>;
    using ShowCoinOfferFn = std::function<bool(Infrastructure::RewardType, ResultCallback, bool immediate)>;

    BoosterServices() = delete;

    static inline ShowOfferFn ShowOfferHook;
    static inline ShowCoinOfferFn ShowCoinOfferHook;
    static inline std::function<Infrastructure::EconomyModel()> EconomyModelHook;
    // The current price table and the default one.
    static inline std::function<const BoosterPriceMap&()> BoosterPriceMapHook;
    static inline std::function<const BoosterPriceMap&()> DefaultBoosterPriceMapHook;

    static bool ShowOffer(Infrastructure::RewardType type, ResultCallback callback, int paidValue,
                          bool immediate);
    static bool ShowCoinOffer(Infrastructure::RewardType type, ResultCallback callback, bool immediate);
    static Infrastructure::EconomyModel EconomyModel();
    static const BoosterPriceMap& CurrentPrices();
    static const BoosterPriceMap& DefaultPrices();

    static void EnsureResetRegistered();
};

} // namespace Gameplay
