/*
 * Brings the economy up in a fixed order: the constructor stores the default prices, and the start
 * routine waits for the remote configuration, reads it, publishes it, raises the ready flag and
 * exchanges the unused currency. The published values are static, so readers need no manager
 * object, but until IsInitialized is true they see only defaults.
 */
#include "flow/economy/EconomyManager.h"

#include <climits>
#include <cstdint>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "kit/core/Coroutines.h"
#include "puzzle/resources/EconomyValues.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Infrastructure {

namespace {
// Initialized for its side effect, so the reset is registered without an explicit call.
const bool g_resetRegistered = (EconomyManager::EnsureResetRegistered(), true);
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
} // namespace

void EconomyManager::EnsureResetRegistered() {
    // The local static keeps repeated calls from registering twice. The reset also clears the
    // default prices, so it has to run before the constructor that sets them.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        _economyModel = {};
                                        _levelCompletionReward = 0;
                                        _levelCompletionMultiplier = 0;
                                        _boosterPriceMap.clear();
                                        _isInitialized = false;
                                        _defaultBoosterPriceMap.clear();
                                    }),
                                    true);
    (void)registered;
}

EconomyManager::EconomyManager(Gameplay::BoosterPriceMap boosterPriceMap) {
    _defaultBoosterPriceMap = std::move(boosterPriceMap);
}

Engine::Coroutine EconomyManager::StartAsync() {
    // The manager must be owned by a shared_ptr, or the weak pointer is empty and the
    // configuration is never stored in it. The routine does not keep the manager alive.
    return Coroutines::StartCoroutine(Starting(weak_from_this()));
}

Engine::Routine EconomyManager::Starting(std::weak_ptr<EconomyManager> self) {
    // Price readers have a map while the configuration is not read yet.
    _boosterPriceMap = _defaultBoosterPriceMap;
    co_yield Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig::
        WaitUntilFirebaseRemoteConfigInitialized();

    std::string error;
    std::optional<EconomyConfig> config = EconomyConfig::Read(&error);
    if (!config) {
        // After this exit the default prices stay in place and the ready flag stays false, so an
        // EconomyElement waiting for it keeps waiting.
        Engine::Debug::LogError("[EconomyManager] the economy configuration does not read: " + error);
        co_return;
    }
    // The statics are published even when the manager is already gone; only its own copy is
    // skipped.
    if (auto manager = self.lock()) manager->_economyConfig = config;
    Publish(*config);
    // Raised after Publish, so whoever sees it true finds the final model, reward and prices.
    _isInitialized = true;
    ExchangeСurrency();
}

void EconomyManager::Publish(const EconomyConfig& config) {
    _economyModel = config.EconomyModel;
    _levelCompletionReward = config.CoinLevelReward.Standard;
    _levelCompletionMultiplier = config.CoinLevelReward.Multiplier;
    _boosterPriceMap = config.BoosterPrices ? *config.BoosterPrices : _defaultBoosterPriceMap;
    // The puzzle's copy, for the victory coin multiplier.
    Gameplay::EconomyValues::LevelCompletionReward = _levelCompletionReward;
    Gameplay::EconomyValues::LevelCompletionMultiplier = _levelCompletionMultiplier;
}

void EconomyManager::ExchangeСurrency() {
    // These two models keep coins, so tickets are turned into coins. Under every other model, the
    // zero one included, coins are turned into tickets.
    if (_economyModel == Infrastructure::EconomyModel::OnlyCoins ||
        _economyModel == Infrastructure::EconomyModel::TicketsAndCoins) {
        // An endless balance has no count to convert, so the other currency is made endless
        // instead.
        if (ResourceHandler::IsInfinity(ResourceType::Ticket)) {
            ResourceHandler::SetInfinity(ResourceType::Coin, true, true);
            return;
        }
        const int tickets = ResourceHandler::GetResourceCount(ResourceType::Ticket).first;
        if (tickets <= 0) return;
        // Multiplied in 64 bits because 30000000 tickets make 3000000000 coins, more than an int
        // holds; the sum added is capped at INT_MAX.
        const int64_t coins = static_cast<int64_t>(tickets) * ExchangeRate;
        ResourceHandler::TrySubtractResource(ResourceType::Ticket, tickets, true, ExchangeSource);
        ResourceHandler::AddResource(ResourceType::Coin, coins > INT_MAX ? INT_MAX : static_cast<int>(coins),
                                     true, {}, true, ExchangeSource);
        return;
    }
    if (ResourceHandler::IsInfinity(ResourceType::Coin)) {
        ResourceHandler::SetInfinity(ResourceType::Ticket, true, true);
        return;
    }
    const int coins = ResourceHandler::GetResourceCount(ResourceType::Coin).first;
    // 250 coins give 2 tickets and all 250 are taken, so 50 are lost; 99 coins give 0 tickets and
    // are kept.
    const int tickets = coins / ExchangeRate;
    // Below one ticket's worth the coins stay; above it the remainder is dropped.
    if (tickets <= 0) return;
    ResourceHandler::TrySubtractResource(ResourceType::Coin, coins, true, ExchangeSource);
    ResourceHandler::AddResource(ResourceType::Ticket, tickets, true, {}, true, ExchangeSource);
}

} // namespace Infrastructure
