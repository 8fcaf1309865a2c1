#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Injection.h"
#include "Engine/Object.h"
#include "flow/levels/LevelManagerBase.h"
#include "flow/levels/PrefabsContainer.h"

namespace Infrastructure {

// Marks where levels are placed: their parent and spawn position.
class PrefabBasedLevelHolder : public Engine::Behaviour {};

// Plays the main levels from the templates of a PrefabsContainer.
class PrefabBasedLevelManager : public LevelManagerBase, public Engine::IInjectable {
public:
    // Scene data.
    Engine::Ref<PrefabBasedLevelHolder> _levelParent;
    // Raised after every level-loaded notification, when set.
    std::shared_ptr<Engine::Event<>> levelStartedEvent;

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(Engine::DiContainer* objectResolver, std::shared_ptr<PrefabsContainer> prefabsContainer);
    PrefabsContainer* Container() const { return _prefabsContainer.get(); }

    // Destroys the level in play and instantiates the one the stored index names (the last
    // template for an index past the end; the debug template in debug mode).
    void LoadLevel() override;
    void LoadLevel(int id) override;
    void UnloadLevel(bool editor) override;
    // Moves the stored index on: to the next template, to 0 (or a random one) after the last,
    // skipping excluded templates once every level was played.
    void IncreaseLevelNumber(bool allLevelStageCompleted) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Instantiate(const LevelReference& reference);
    void Fail(const std::string& why);
    void LevelLoaded();

    std::shared_ptr<PrefabsContainer> _prefabsContainer;
    Engine::DiContainer* _diContainer = nullptr;
};

} // namespace Infrastructure
