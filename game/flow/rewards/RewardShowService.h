#pragma once

#include <functional>

#include "flow/state/RewardResult.h"
#include "flow/state/RewardType.h"

namespace Infrastructure::Rewards {

// What is paid for with a rewarded video or offered in the rewarded offer popup.
class RewardShowService {
public:
    using RewardCallback = std::function<void(bool rewarded)>;
    using ResultCallback = std::function<void(UI::RewardResult)>;

    RewardShowService() = delete;

    // A rewarded video at the type's placement; the callback (may be empty) hears true only when
    // the player earned the reward, and false at once when no video is loaded.
    static void ShowReward(RewardType type, RewardCallback callback);
    // Whether the ad layer would show a rewarded video now: one is loaded and no ad was shown in
    // the last seconds (an interstitial a tap has just asked for makes it wait).
    static bool CanShowReward();
    // Opens the rewarded offer for the type, `paidValue` videos already watched; `immediate` shows
    // it at once, without a fade and without pausing the game. The callback hears the one result.
    static void ShowOffer(RewardType type, ResultCallback callback, int paidValue, bool immediate);
};

// The coin offer popup, the same way.
class CoinOfferService {
public:
    CoinOfferService() = delete;
    static void ShowCoinOffer(RewardType type, RewardShowService::ResultCallback callback, bool immediate);
};

} // namespace Infrastructure::Rewards
