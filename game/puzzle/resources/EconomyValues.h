#pragma once

namespace Gameplay {

// The economy manager's published values that the puzzle reads. The economy
// manager (game flow) writes them once its configuration is read; until then
// they hold its documented start values.
struct EconomyValues {
    // Coins paid for one completed level.
    static inline int LevelCompletionReward = 0;
    // Factor the victory window's rewarded video applies to the level's coins.
    static inline int LevelCompletionMultiplier = 0;

    static void Reset();
};

} // namespace Gameplay
