#pragma once

#include <string>

namespace Infrastructure {

// Which currencies the game runs on; flags. 0 is what readers see before the model is known.
enum class EconomyModel : int {
    OnlyTickets = 1,
    OnlyCoins = 2,
    TicketsAndCoins = 4,
};

inline constexpr bool HasAnyFlag(EconomyModel value, EconomyModel flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) != 0;
}

// Flag names as the log writes them: a member's name, known flags joined by ", " in
// ascending order, or the decimal number when the value is 0 or holds unknown bits.
std::string ToString(EconomyModel model);

} // namespace Infrastructure
