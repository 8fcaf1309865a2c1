/*
 * Builds price maps keyed by reward type from two sources, JSON text and the asset's name-to-price
 * map. Both turn names into types with RewardTypeByName but differ on unknown names: the parser
 * gives up on the whole text, the asset skips the entry.
 */
#include "puzzle/resources/BoosterPrice.h"

#include "Engine/JsonText.h"

namespace Gameplay {

namespace {

std::optional<Infrastructure::RewardType> RewardTypeByName(const std::string& name) {
    // Walks the enum's numbers from 0 up to CoinReward, so a type numbered above CoinReward would
    // not be found.
    for (int i = 0; i <= static_cast<int>(Infrastructure::RewardType::CoinReward); ++i) {
        const auto type = static_cast<Infrastructure::RewardType>(i);
        if (Infrastructure::ToString(type) == name) return type;
    }
    return std::nullopt;
}

bool ReadCount(const nlohmann::json& entry, const char* name, int& out, std::string* error,
               const std::string& key) {
    auto it = entry.find(name);
    // A missing or null count is no error: out keeps the caller's value, which is 0 in
    // ParseBoosterPriceMap.
    if (it == entry.end() || it->is_null()) return true;
    // Fractions and strings are refused, and so is 3000000000, which does not fit an int.
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
        if (error) *error = key + "." + name + ": not a 32-bit integer";
        return false;
    }
    out = it->get<int>();
    return true;
}

} // namespace

void BoosterPrice::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_rewardPrice", _rewardPrice)
        .Field("_packCapacity", _packCapacity)
        .Field("_coinPrice", _coinPrice);
}

// All or nothing: the first bad entry discards those already read. An empty object is valid and
// gives an empty map; error may be null.
std::optional<BoosterPriceMap> ParseBoosterPriceMap(std::string_view json, std::string* error) {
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
    BoosterPriceMap map;
    for (const auto& [key, entry] : root->items()) {
        auto type = RewardTypeByName(key);
        if (!type) {
            if (error) *error = "'" + key + "' is no reward type";
            return std::nullopt;
        }
        if (!entry.is_object()) {
            if (error) *error = key + ": not an object";
            return std::nullopt;
        }
        int amount = 0, cost = 0;
        if (!ReadCount(entry, "amount", amount, error, key) || !ReadCount(entry, "cost", cost, error, key))
            return std::nullopt;
        // {"amount": 3, "cost": 100} becomes a pack of 3 for 100 coins, with reward price 0.
        map.insert_or_assign(*type, BoosterPrice(0, amount, cost));
    }
    return map;
}

void BoosterPriceData::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("PriceMap", _priceMap);
}

BoosterPriceMap BoosterPriceData::PriceMap() const {
    BoosterPriceMap map;
    for (const auto& [name, price] : _priceMap)
        if (auto type = RewardTypeByName(name)) map.insert_or_assign(*type, price);
    return map;
}

void BoosterPriceData::RegisterAssetType() {
    // The check makes repeated calls harmless, as the type is registered only the first time.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<BoosterPriceData>(TypeName);
}

} // namespace Gameplay
