/*
 * Builds the economy settings from three entries of the configuration table: a number that becomes
 * a model flag and two JSON texts. All three are fetched and checked for type before a text is
 * parsed, so a mistyped entry stops the read early.
 */
#include "flow/economy/EconomyConfig.h"

#include <cmath>
#include <variant>

#include "Engine/Debug.h"
#include "flow/state/Constants.h"
#include "flow/state/GameConfigTable.h"

namespace Infrastructure {

namespace {

namespace Keys = Constants::RemoteConfigKeys;

// A missing key is a success that gives the fallback. The type must match exactly, with no
// conversion: a model number stored as text fails.
template <class T> bool ReadTyped(const char* key, T fallback, T& out, std::string* error) {
    auto value = GameConfigTable::Find(key);
    if (!value) {
        out = std::move(fallback);
        return true;
    }
    if (const T* typed = std::get_if<T>(&*value)) {
        out = *typed;
        return true;
    }
    if (error) *error = std::string("\"") + key + "\" holds a value of another type";
    return false;
}

} // namespace

Infrastructure::EconomyModel EconomyConfig::ModelFromConfigValue(int value) {
    // The power is taken in single precision and cut to an integer; beyond the 31st bit no
    // flag is left.
    if (value <= 0 || value > 31) return Infrastructure::EconomyModel{};
    // The top value 31 gives exponent 30 and 1073741824, which a float holds exactly. 32 would
    // give 2147483648, too large for the cast to int.
    const int exponent = value - 1;
    return static_cast<Infrastructure::EconomyModel>(
        static_cast<int>(std::pow(2.0f, static_cast<float>(exponent))));
}

std::optional<EconomyConfig> EconomyConfig::Read(std::string* error) {
    int model = 1;
    std::string levelCompletion, boosters;
    // With none of the keys in the table, the model is flag 1 and the level reward is 0 with
    // multiplier 0.
    if (!ReadTyped<int>(Keys::ECONOMY_MODEL, 1, model, error) ||
        !ReadTyped<std::string>(Keys::LEVEL_COMPLITION, "{}", levelCompletion, error) ||
        !ReadTyped<std::string>(Keys::BOOSTERS, "{}", boosters, error))
        return std::nullopt;

    EconomyConfig config;
    config.EconomyModel = ModelFromConfigValue(model);
    std::string why;
    auto reward = Infrastructure::CoinLevelReward::FromJson(levelCompletion, &why);
    if (!reward) {
        if (error) *error = "\"level_complition\": " + why;
        return std::nullopt;
    }
    config.CoinLevelReward = *reward;
    Engine::Debug::Log("[EconomyConfig] EconomyModel " + ToString(config.EconomyModel));
    // An absent map is passed on as it is; EconomyManager::Publish then uses the default prices.
    config.BoosterPrices = Gameplay::ParseBoosterPriceMap(boosters, nullptr);
    return config;
}

} // namespace Infrastructure
