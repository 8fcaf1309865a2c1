#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"
#include "flow/state/RewardType.h"
#include "kit/core/EngineSerializedDictionary.h"

namespace Gameplay {

// What one item costs: rewarded videos, or coins for a pack of items.
class BoosterPrice : public Engine::Serializable {
public:
    BoosterPrice() = default;
    BoosterPrice(int rewardPrice, int packCapacity, int coinPrice)
        : _rewardPrice(rewardPrice), _packCapacity(packCapacity), _coinPrice(coinPrice) {}

    int RewardPrice() const { return _rewardPrice; }
    int PackCapacity() const { return _packCapacity; }
    int CoinPrice() const { return _coinPrice; }

    void DeclareFields(Engine::FieldRegistry& fields) override;
    bool operator==(const BoosterPrice& o) const {
        return _rewardPrice == o._rewardPrice && _packCapacity == o._packCapacity &&
               _coinPrice == o._coinPrice;
    }

private:
    int _rewardPrice = 0;
    int _packCapacity = 0;
    int _coinPrice = 0;
};

using BoosterPriceMap = Utils::EngineSerializedDictionary<Infrastructure::RewardType, BoosterPrice>;

// The price map written as a JSON object keyed by reward-type names, each with "amount" (pack
// capacity) and "cost" (coins); the rewarded-video count has no JSON name and reads 0. Nothing,
// with *error saying why, when the text is not such an object.
std::optional<BoosterPriceMap> ParseBoosterPriceMap(std::string_view json, std::string* error);

// The default prices, an asset: "PriceMap" maps reward-type names to prices.
class BoosterPriceData : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "BoosterPriceData";
    static constexpr const char* AssetPath = "game/BoosterPriceData";

    void DeclareFields(Engine::FieldRegistry& fields) override;
    // Entries whose name is no reward type are left out.
    BoosterPriceMap PriceMap() const;

    std::map<std::string, BoosterPrice> _priceMap;

    static void RegisterAssetType();
};

} // namespace Gameplay
