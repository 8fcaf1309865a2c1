#pragma once

#include <memory>
#include <optional>

#include "Engine/Routine.h"
#include "flow/economy/EconomyConfig.h"
#include "flow/state/EconomyModel.h"
#include "puzzle/resources/BoosterPrice.h"

namespace Infrastructure {

// Reads the economy once at start-up, publishes it to the whole game, and converts the balance
// of the currency the model does not use into the one it does.
class EconomyManager : public std::enable_shared_from_this<EconomyManager> {
public:
    // Coins per ticket.
    static constexpr int ExchangeRate = 100;
    static constexpr const char* ExchangeSource = "Exchange\u0421urrency";

    explicit EconomyManager(Gameplay::BoosterPriceMap boosterPriceMap);

    // The container's start entry: runs the start routine on the persistent runner. It waits
    // for the configuration table without a time-out; a configuration that does not read ends
    // it (logged) with the economy left uninitialized.
    Engine::Coroutine StartAsync();

    const std::optional<EconomyConfig>& Config() const { return _economyConfig; }

    static Infrastructure::EconomyModel EconomyModel() { return _economyModel; }
    static int LevelCompletionReward() { return _levelCompletionReward; }
    static int LevelCompletionMultiplier() { return _levelCompletionMultiplier; }
    static const Gameplay::BoosterPriceMap& BoosterPriceMap() { return _boosterPriceMap; }
    static bool IsInitialized() { return _isInitialized; }
    static const Gameplay::BoosterPriceMap& DefaultBoosterPriceMap() { return _defaultBoosterPriceMap; }

    static void EnsureResetRegistered();

private:
    static Engine::Routine Starting(std::weak_ptr<EconomyManager> self);
    static void Publish(const EconomyConfig& config);
    static void ExchangeСurrency();

    std::optional<EconomyConfig> _economyConfig;

    static inline Infrastructure::EconomyModel _economyModel{};
    static inline int _levelCompletionReward = 0;
    static inline int _levelCompletionMultiplier = 0;
    static inline Gameplay::BoosterPriceMap _boosterPriceMap;
    static inline bool _isInitialized = false;
    static inline Gameplay::BoosterPriceMap _defaultBoosterPriceMap;
};

} // namespace Infrastructure
