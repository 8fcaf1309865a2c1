#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Injection.h"
#include "Engine/Object.h"
#include "flow/levels/LevelManagerBase.h"
#include "flow/levels/PrefabBasedLevelManager.h"
#include "flow/levels/PrefabsContainer.h"

namespace Infrastructure {

// Plays the bonus levels from a container of its own, under the stored bonus index. A win is
// always a whole level: no block stages, no player level, no exclusion skip.
class BonusPrefabLevelManager : public LevelManagerBase, public Engine::IInjectable {
public:
    // Scene data.
    Engine::Ref<PrefabBasedLevelHolder> _levelParent;
    std::shared_ptr<PrefabsContainer> _prefabsContainer;

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(Engine::DiContainer* objectResolver);

    void LoadLevel() override;
    void LoadLevel(int id) override;
    void UnloadLevel(bool editor) override;
    // To the next template, or to 0 (or a random one) after the last with the shared
    // all-levels flag set; from then on drawn at random when the container says so.
    void IncreaseLevelNumber(bool allLevelStageCompleted) override;

protected:
    void Start() override;
    void OnDestroy() override;
    void CompleteLevelOrStage() override;

private:
    void Instantiate(const LevelReference& reference);
    void Fail(const std::string& why);
    void LevelLoaded();

    Engine::DiContainer* _diContainer = nullptr;
};

} // namespace Infrastructure
