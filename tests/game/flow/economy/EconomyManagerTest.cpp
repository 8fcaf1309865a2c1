/*
 * Exercises the start of the economy, which waits for the remote config table, reads the model,
 * the level reward and the booster prices from it, and then exchanges the currency that the model
 * doesn't use. The manager works asynchronously, so tests build a table, start it and step some
 * frames before they look at its static results. Resource counts, the table and the published
 * economy are shared static state, which is why the table-driven tests restart the engine and make
 * a new manager for each case. The scene element tests sit on the same fixture and show how the
 * published model decides what is visible.
 */
#include "flow/economy/EconomyManager.h"

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/economy/EconomyElement.h"
#include "puzzle/resources/EconomyValues.h"
#include "puzzle/resources/ResourceHandler.h"

using namespace Infrastructure;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig;

namespace {

// None of 2, 1 and 900 equals the shipped coin price 100 or reward price 0, so a test can tell
// default prices from configured ones.
Gameplay::BoosterPriceMap DefaultPrices() {
    Gameplay::BoosterPriceMap map;
    map.insert_or_assign(RewardType::AddHealth, Gameplay::BoosterPrice(2, 1, 900));
    return map;
}

class EconomyManagerTest : public EngineTesting::EngineTest {
protected:
    std::shared_ptr<EconomyManager> manager = std::make_shared<EconomyManager>(DefaultPrices());
    std::vector<std::string> sources;

    // Records the source of each resource change. The exchange test calls this again after each
    // Restart, so that the listener is in place for that case.
    void SetUp() override {
        ResourceHandler::OnResourceChanged.Add(
            [this](ResourceType, int, int, std::string, std::string source) { sources.push_back(source); });
    }

    // The shipped table with one key replaced.
    void BuildTable(const std::string& key, std::optional<MyFirebaseRemoteConfig::Value> value) {
        MyFirebaseRemoteConfig::SetRemoteConfigDefaults();
        if (value)
            (*MyFirebaseRemoteConfig::Defaults)[key] = *value;
        else
            MyFirebaseRemoteConfig::Defaults->erase(key);
    }

    // The start finishes over several frames, so five are stepped before the results are read.
    void Run() {
        manager->StartAsync();
        for (int i = 0; i < 5; ++i)
            app->Step(0.02f);
    }
};

TEST_F(EconomyManagerTest, ExchangeConvertsTheUnusedCurrencyOnce) {
    struct Case {
        int configValue;
        int coins, tickets;
        bool coinsInfinite, ticketsInfinite;
        int expectedCoins, expectedTickets;
        bool expectCoinsInfinite, expectTicketsInfinite;
    };
    // In the first row 250 coins hold two whole hundreds, so 1 ticket becomes 3 and the other 50
    // coins are lost. With 99 coins nothing is converted and they are kept. An infinite currency
    // is not converted by count: its infinity is passed on to the other one and both amounts stay.
    const Case cases[] = {
        // Only tickets: whole hundreds of coins become tickets, the rest is dropped.
        {1, 250, 1, false, false, 0, 3, false, false},
        {1, 99, 0, false, false, 99, 0, false, false},
        {1, 100, 0, true, false, 100, 0, true, true},
        // Model 0 (no flag) converts the same way.
        {0, 250, 0, false, false, 0, 2, false, false},
        // Coins: every ticket gives 100 coins.
        {2, 5, 3, false, false, 305, 0, false, false},
        {3, 0, 3, false, false, 300, 0, false, false},
        {2, 7, 0, false, false, 7, 0, false, false},
        {2, 0, 4, false, true, 0, 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.configValue) + ", coins " + std::to_string(c.coins) +
                     ", tickets " + std::to_string(c.tickets));
        Restart();
        manager = std::make_shared<EconomyManager>(DefaultPrices());
        ResourceHandler::AddResource(ResourceType::Coin, c.coins);
        ResourceHandler::AddResource(ResourceType::Ticket, c.tickets);
        if (c.coinsInfinite) ResourceHandler::SetInfinity(ResourceType::Coin, true);
        if (c.ticketsInfinite) ResourceHandler::SetInfinity(ResourceType::Ticket, true);
        // Setting up the balances changes resources too, so the list is emptied to leave only what
        // the exchange reports.
        sources.clear();
        SetUp();
        BuildTable("economy_model", c.configValue);

        Run();

        ASSERT_TRUE(EconomyManager::IsInitialized());
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Coin),
                  std::make_pair(c.expectedCoins, c.expectCoinsInfinite));
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Ticket),
                  std::make_pair(c.expectedTickets, c.expectTicketsInfinite));
        // The escape U+0421 is a Cyrillic capital letter that looks like a Latin C. The source
        // name contains it, so typing a plain C here would make the comparison fail.
        for (const auto& source : sources)
            EXPECT_EQ(source, "Exchange\u0421urrency");
    }
}

TEST_F(EconomyManagerTest, PublishesTheShippedConfigurationOnceTheTableExists) {
    // The manager starts with no table and has to keep waiting: 20 frames are 0.4 seconds.
    manager->StartAsync();
    for (int i = 0; i < 20; ++i)
        app->Step(0.02f);
    EXPECT_FALSE(EconomyManager::IsInitialized()) << "it waits for the table without a time-out";
    EXPECT_EQ(EconomyManager::BoosterPriceMap(), DefaultPrices()) << "prices are readable meanwhile";

    // The component fills the table in its first frame, which releases the waiting manager.
    Engine::GameObject::Create("config")->AddComponent<MyFirebaseRemoteConfig>();
    for (int i = 0; i < 10; ++i)
        app->Step(0.02f);

    ASSERT_TRUE(EconomyManager::IsInitialized());
    EXPECT_EQ(EconomyManager::EconomyModel(), EconomyModel::OnlyTickets);
    EXPECT_EQ(EconomyManager::LevelCompletionReward(), 10);
    EXPECT_EQ(EconomyManager::LevelCompletionMultiplier(), 3);
    EXPECT_EQ(Gameplay::EconomyValues::LevelCompletionReward, 10) << "the puzzle reads the same reward";
    EXPECT_EQ(EconomyManager::BoosterPriceMap().at(RewardType::AddHealth).CoinPrice(), 100);
    EXPECT_EQ(EconomyManager::BoosterPriceMap().at(RewardType::AddHealth).RewardPrice(), 0);
    // The defaults are kept apart from the current prices, so reading the configuration doesn't
    // overwrite them.
    EXPECT_EQ(EconomyManager::DefaultBoosterPriceMap(), DefaultPrices());
    ASSERT_TRUE(manager->Config());
    EXPECT_TRUE(logs.Contains("[EconomyConfig] EconomyModel OnlyTickets"));
}

TEST_F(EconomyManagerTest, AConfigurationThatDoesNotReadLeavesTheEconomyUninitialized) {
    struct Case {
        const char* key;
        std::optional<MyFirebaseRemoteConfig::Value> value;
        bool initialized;
        bool defaultPrices = false;
    };
    // A value of the wrong type, or a reward text that can't be read, stops the start. Booster
    // text that is a string but can't be parsed only costs the configured prices, and an absent
    // reward key is allowed.
    const Case cases[] = {
        {"economy_model", MyFirebaseRemoteConfig::Value{std::string("2")}, false},
        {"level_complition", MyFirebaseRemoteConfig::Value{7}, false},
        {"level_complition", MyFirebaseRemoteConfig::Value{std::string("{not json")}, false},
        {"level_complition", MyFirebaseRemoteConfig::Value{std::string("{\"Standard\": \"ten\"}")}, false},
        {"boosters", MyFirebaseRemoteConfig::Value{true}, false},
        // Prices that do not parse only fall back to the defaults.
        {"boosters", MyFirebaseRemoteConfig::Value{std::string("[1, 2]")}, true, true},
        {"boosters", MyFirebaseRemoteConfig::Value{std::string("{\"Nothing\": {}}")}, true, true},
        {"level_complition", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Restart();
        manager = std::make_shared<EconomyManager>(DefaultPrices());
        // The 250 coins act as a probe: they stay if the start is refused and become 2 tickets if
        // it succeeds.
        ResourceHandler::AddResource(ResourceType::Coin, 250);
        BuildTable(c.key, c.value);

        Run();

        EXPECT_EQ(EconomyManager::IsInitialized(), c.initialized);
        if (!c.initialized) {
            EXPECT_EQ(static_cast<int>(EconomyManager::EconomyModel()), 0);
            EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Coin).first, 250) << "no exchange";
            // The error has to name the key at fault, so a bad value can be found from the log.
            EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, c.key));
        } else {
            EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Ticket).first, 2);
            EXPECT_EQ(EconomyManager::BoosterPriceMap() == DefaultPrices(), c.defaultPrices);
        }
    }
    // This reads the state left by the last case, the one without the reward key, so that row has
    // to stay at the end of the list.
    EXPECT_EQ(EconomyManager::LevelCompletionReward(), 0) << "\"{}\" pays no coins";
}

TEST(EconomyModelTest, ConfigValuesArePowersOfTwoAndNamesAreFlagLists) {
    // Config values 1 to 31 select one bit, 1 << (value - 1): 3 gives 1 << 2 = 4 and 31 gives 1 <<
    // 30. Anything outside that range gives 0, no flag, instead of an undefined shift.
    const std::pair<int, int> models[] = {{INT_MIN, 0}, {-1, 0}, {0, 0},        {1, 1},  {2, 2},
                                          {3, 4},       {4, 8},  {31, 1 << 30}, {32, 0}, {INT_MAX, 0}};
    for (auto [value, model] : models)
        EXPECT_EQ(static_cast<int>(EconomyConfig::ModelFromConfigValue(value)), model) << value;

    // Known flags are joined by a comma, so 5 = 1 + 4 lists two names. A single unknown bit makes
    // the whole value print as a number: 9 = 8 + 1 gives 9 and doesn't name OnlyTickets.
    const std::pair<int, const char*> names[] = {
        {0, "0"}, {1, "OnlyTickets"}, {4, "TicketsAndCoins"}, {5, "OnlyTickets, TicketsAndCoins"}, {8, "8"},
        {9, "9"}};
    for (auto [value, name] : names)
        EXPECT_EQ(ToString(static_cast<EconomyModel>(value)), name);
}

class EconomyElementTest : public EconomyManagerTest {
protected:
    Engine::GameObject* MakeElement() {
        // Scene data is in place before the element is enabled.
        auto* object = Engine::GameObject::Create("element");
        object->SetActive(false);
        auto* element = object->AddComponent<EconomyElement>();
        // The target is a mask of the accepted models, here 1 | 4 = 5.
        element->_targetEconomyModel = static_cast<EconomyModel>(
            static_cast<int>(EconomyModel::OnlyTickets) | static_cast<int>(EconomyModel::TicketsAndCoins));
        object->SetActive(true);
        return object;
    }
};

TEST_F(EconomyElementTest, HidesOnlyUnderAModelOutsideItsTarget) {
    // Config value 2 gives flag 2, which is not in the mask 5, so the element hides. Values 1 and
    // 3 give flags 1 and 4, which are. Value 0 has no flag at all and leaves the element visible.
    const std::pair<int, bool> cases[] = {{2, false}, {1, true}, {3, true}, {0, true}};
    for (auto [configValue, visible] : cases) {
        SCOPED_TRACE(configValue);
        Restart();
        manager = std::make_shared<EconomyManager>(DefaultPrices());
        BuildTable("economy_model", configValue);
        Run();
        // No frame runs after the element is made: with the model already published, it decides as
        // soon as it is enabled.
        EXPECT_EQ(MakeElement()->ActiveSelf(), visible);
    }
}

TEST_F(EconomyElementTest, AnElementEnabledEarlyWaitsForTheModel) {
    BuildTable("economy_model", 2);
    // The table is filled, but taking back this flag makes it count as not ready, which holds the
    // manager at its wait.
    MyFirebaseRemoteConfig::DefaultValuesInstantiate = false;
    manager->StartAsync();
    Engine::GameObject* element = MakeElement();
    for (int i = 0; i < 10; ++i)
        app->Step(0.02f);
    // Until the model is known the element stays visible, so it must not read the unset model as a
    // mismatch.
    EXPECT_TRUE(element->ActiveSelf());

    MyFirebaseRemoteConfig::DefaultValuesInstantiate = true;
    // Half a second gives the manager time to finish and then the element time to notice; config
    // value 2 is outside its target, so it switches itself off.
    for (int i = 0; i < 10; ++i)
        app->Step(0.05f);
    EXPECT_FALSE(element->ActiveSelf());
}

} // namespace
