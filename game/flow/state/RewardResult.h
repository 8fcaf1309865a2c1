#pragma once

#include <string>

namespace UI {

// How the player decided on an offer.
enum class RewardResult : int {
    Ticket = 0,   // paid with tickets
    Rewarded = 1, // a rewarded video was watched to the end
    Coin = 2,     // paid with coins
    Failure = 3,  // closed without a reward, or the video gave none
};

inline std::string ToString(RewardResult result) {
    switch (result) {
    case RewardResult::Ticket:
        return "Ticket";
    case RewardResult::Rewarded:
        return "Rewarded";
    case RewardResult::Coin:
        return "Coin";
    case RewardResult::Failure:
        return "Failure";
    }
    return std::to_string(static_cast<int>(result));
}

} // namespace UI
