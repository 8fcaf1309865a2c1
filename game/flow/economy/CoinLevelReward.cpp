/*
 * Turns a JSON text into a reward by parsing it, checking that the root is an object and reading
 * both members through one range check. The first failure ends the work with an empty result.
 */
#include "flow/economy/CoinLevelReward.h"

#include <cstdint>

#include "Engine/JsonText.h"

namespace Infrastructure {

namespace {
// Leaves out untouched for a missing or null member, so the caller's default stands.
bool ReadMember(const nlohmann::json& root, const char* name, int& out, std::string* error) {
    auto it = root.find(name);
    if (it == root.end() || it->is_null()) return true;
    // Unsigned values are compared apart: 18446744073709551615 read as int64_t would become -1 and
    // pass. 2147483647 fits, 2147483648 does not, and 1.0 is refused as a float.
    const bool fits =
        it->is_number_integer() &&
        (it->is_number_unsigned() ? it->get<uint64_t>() <= INT32_MAX
                                  : it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX);
    if (!fits) {
        if (error) *error = std::string("\"") + name + "\" is not a 32-bit integer";
        return false;
    }
    out = it->get<int>();
    return true;
}
} // namespace

std::optional<CoinLevelReward> CoinLevelReward::FromJson(std::string_view json, std::string* error) {
    std::string why;
    auto root = Engine::ParseJsonText(json, why);
    if (!root) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (!root->is_object()) {
        if (error) *error = "not an object";
        return std::nullopt;
    }
    CoinLevelReward reward;
    if (!ReadMember(*root, "Standard", reward.Standard, error) ||
        !ReadMember(*root, "Multiplier", reward.Multiplier, error))
        return std::nullopt;
    return reward;
}

} // namespace Infrastructure
