#pragma once

#include <map>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "flow/state/GameConfigTable.h"

namespace Tindalwick::Scripts::MyAnalytics {

// The game's own tuning table, built from local values on the component's first frame; it
// stays until the component goes. Below the game flow it is read through GameConfigTable.
class MyFirebaseRemoteConfig : public Engine::Behaviour {
public:
    using Value = Infrastructure::GameConfigTable::Value;
    using Table = std::map<std::string, Value>;

    static constexpr const char* CoinLevelRewardResource = "text/CoinLevelRewardConfig";
    static constexpr const char* BoosterPricesResource = "text/BoosterPricesConfig";

    // Empty from the first use of the class; absent once the component is destroyed.
    static inline std::shared_ptr<Table> Defaults = std::make_shared<Table>();
    static inline bool DefaultValuesInstantiate = false;

    // Ends once the table is built; checks every 100 ms of real time, without a time-out.
    static Engine::Routine WaitUntilFirebaseRemoteConfigInitialized();

    static void SetRemoteConfigDefaults();
    static void EnsureResetRegistered();

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace Tindalwick::Scripts::MyAnalytics
