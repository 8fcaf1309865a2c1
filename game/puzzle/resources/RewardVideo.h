#pragma once

#include <functional>

#include "flow/state/RewardType.h"

namespace Gameplay {

// The reward service's rewarded video as the puzzle calls it. The game flow sets
// ShowRewardHook at start-up; until then no video is shown and the callback hears false.
class RewardVideo {
public:
    using Callback = std::function<void(bool rewarded)>;
    using ShowRewardFn = std::function<void(Infrastructure::RewardType, Callback)>;

    RewardVideo() = delete;

    static inline ShowRewardFn ShowRewardHook;

    static void ShowReward(Infrastructure::RewardType type, Callback callback);
};

} // namespace Gameplay
