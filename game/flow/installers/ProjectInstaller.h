#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Injection.h"
#include "flow/levels/PrefabsContainer.h"
#include "flow/rewards/RewardViewConfig.h"
#include "puzzle/boosters/HammerData.h"
#include "puzzle/resources/BoosterPrice.h"

namespace Infrastructure {

// The project-wide scope: the game's shared objects, kept for the whole run. The level list
// is the one of the player's "level_balance" group, chosen when the scope is built.
class ProjectInstaller : public Engine::Behaviour {
public:
    static constexpr const char* LevelBalanceKey = "level_balance";
    static constexpr const char* LevelBalanceVariantA = "variant_a";

    // Scene data.
    std::shared_ptr<Gameplay::BoosterPriceData> _boosterPriceData;
    std::shared_ptr<PrefabsContainer> _prefabsContainer;
    std::shared_ptr<PrefabsContainer> _prefabsContainer_LevelBalanceA;
    std::shared_ptr<Rewards::RewardViewConfig> _rewardViewConfig;
    std::shared_ptr<Gameplay::HammerData> _hammerData;

    void Configure(Engine::DiContainer& builder);
    Engine::DiContainer& Container() const { return Engine::DiContainer::Project(); }

protected:
    void Awake() override;
};

} // namespace Infrastructure
