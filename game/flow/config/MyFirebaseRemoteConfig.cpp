/*
 * Builds a table of tuning values from constants and text resources and offers it to other code
 * through the GameConfigTable lookup hook. Start fills the table, installs the hook and raises a
 * flag that waiting routines poll. Destroying the component drops the table, after which lookups
 * find nothing.
 */
#include "flow/config/MyFirebaseRemoteConfig.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Resources.h"
#include "flow/state/Constants.h"

namespace Tindalwick::Scripts::MyAnalytics {

namespace Keys = Infrastructure::Constants::RemoteConfigKeys;

namespace {

const bool g_resetRegistered = (MyFirebaseRemoteConfig::EnsureResetRegistered(), true);

std::optional<Infrastructure::GameConfigTable::Value> Lookup(const std::string& key) {
    // The copied pointer keeps the table alive during the search, even if Defaults is replaced
    // meanwhile.
    const auto table = MyFirebaseRemoteConfig::Defaults;
    if (!table) return std::nullopt;
    auto it = table->find(key);
    if (it == table->end()) return std::nullopt;
    return it->second;
}

std::string TextResource(const char* name) {
    auto text = Engine::Resources::LoadText(name);
    if (!text) {
        Engine::Debug::LogError(std::string("[MyFirebaseRemoteConfig] text resource '") + name +
                                "' is missing");
        // A missing resource is logged and yields an empty string, so its key still enters the
        // table.
        return {};
    }
    return *text;
}

} // namespace

void MyFirebaseRemoteConfig::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        Defaults = std::make_shared<Table>();
                                        DefaultValuesInstantiate = false;
                                    }),
                                    true);
    (void)registered;
}

void MyFirebaseRemoteConfig::SetRemoteConfigDefaults() {
    if (!Defaults) Defaults = std::make_shared<Table>();
    Defaults->clear();
    // Filled apart from Defaults and put in place whole, so Defaults never points to a half-filled
    // table.
    auto table = std::make_shared<Table>();
    table->emplace(Keys::LEVEL_BLOCK_START, 0);
    table->emplace(Keys::LEVELS_IN_BLOCK, 3);
    table->emplace(Keys::EXIT_AFTER_BLOCK, false);
    table->emplace(Keys::RESTART_MODE, 0);
    table->emplace(Keys::ECONOMY_MODEL, 1);
    table->emplace(Keys::LEVEL_COMPLITION, TextResource(CoinLevelRewardResource));
    table->emplace(Keys::BOOSTERS, TextResource(BoosterPricesResource));
    table->emplace(Keys::REWARD_PURCHASE, 100);
    Defaults = std::move(table);
    Infrastructure::GameConfigTable::Lookup = Lookup;
    // Raised last, because waiters take it as the sign that both table and lookup are ready.
    DefaultValuesInstantiate = true;
}

Engine::Routine MyFirebaseRemoteConfig::WaitUntilFirebaseRemoteConfigInitialized() {
    static const auto step = std::make_shared<const Engine::WaitForSecondsRealtime>(0.1f);
    while (!DefaultValuesInstantiate)
        co_yield step;
}

void MyFirebaseRemoteConfig::Start() {
    SetRemoteConfigDefaults();
}

void MyFirebaseRemoteConfig::OnDestroy() {
    // Clearing before the reset also empties the table for others who share the pointer.
    if (Defaults) Defaults->clear();
    Defaults.reset();
}

} // namespace Tindalwick::Scripts::MyAnalytics
