#pragma once

namespace Infrastructure {

// How many coins the reward banner gives for one video or one ticket exchange, from the game's
// configuration table.
struct RewardPurchaseConfig {
    static constexpr int DefaultCoinNumberReward = 100;

    int CoinNumberReward = DefaultCoinNumberReward;

    // The table's "reward_purchase"; the default while it is absent or not an integer.
    static RewardPurchaseConfig Read();
};

} // namespace Infrastructure
