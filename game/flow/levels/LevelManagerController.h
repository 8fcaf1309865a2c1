#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "flow/levels/BonusPrefabLevelManager.h"
#include "flow/levels/LevelManagerBase.h"
#include "flow/levels/PrefabBasedLevelManager.h"
#include "flow/levels/SceneBasedLevelManager.h"

namespace Infrastructure {

// Chooses the kind of level manager a scene uses, on the same object.
class LevelManagerController : public Engine::Behaviour {
public:
    // Scene data.
    LevelManagerBaseType _baseType = LevelManagerBaseType::Prefabs;
    Engine::Ref<PrefabBasedLevelManager> _prefabBasedLevelManager;
    Engine::Ref<SceneBasedLevelManager> _sceneBasedLevelManager;
    // The bonus scene's manager: set in the scene, else the object's own (added when missing).
    Engine::Ref<LevelManagerBase> BonusPrefabLevelManager;

    // The kind of the controller that woke last.
    static inline LevelManagerBaseType BaseType = LevelManagerBaseType::Prefabs;

    LevelManagerBase* Current() const { return _current.Get(); }
    PrefabBasedLevelManager* GetPrefabBasedLevelManager() const { return _prefabBasedLevelManager.Get(); }
    SceneBasedLevelManager* GetSceneBasedLevelManager() const { return _sceneBasedLevelManager.Get(); }
    LevelManagerBase* GetBonusPrefabLevelManager() const { return BonusPrefabLevelManager.Get(); }

    // Fills the typed field of the kind in BaseType from this object when it is empty.
    void Initialize();

    static void EnsureResetRegistered();

protected:
    void Awake() override;

private:
    Engine::Ref<LevelManagerBase> _current;
};

} // namespace Infrastructure
