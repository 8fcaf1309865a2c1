/*
 * Turns the currency flags into log text by clearing each known bit from a copy as its name is
 * added.
 */
#include "flow/state/EconomyModel.h"

#include <utility>

namespace Infrastructure {

std::string ToString(EconomyModel model) {
    static constexpr std::pair<int, const char*> names[] = {
        {1, "OnlyTickets"}, {2, "OnlyCoins"}, {4, "TicketsAndCoins"}};
    const int value = static_cast<int>(model);
    int rest = value;
    std::string text;
    for (const auto& [flag, name] : names) {
        if ((value & flag) == 0) continue;
        rest &= ~flag;
        if (!text.empty()) text += ", ";
        text += name;
    }
    // 3 gives "OnlyTickets, OnlyCoins", but 9 leaves bit 8 over and prints "9".
    if (value == 0 || rest != 0) return std::to_string(value);
    return text;
}

} // namespace Infrastructure
