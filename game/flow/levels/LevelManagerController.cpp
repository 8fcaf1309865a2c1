#include "flow/levels/LevelManagerController.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"

namespace Infrastructure {

namespace {
const bool g_resetRegistered = (LevelManagerController::EnsureResetRegistered(), true);
} // namespace

void LevelManagerController::EnsureResetRegistered() {
    static const bool registered =
        (Engine::RegisterStaticReset([] { BaseType = LevelManagerBaseType::Prefabs; }), true);
    (void)registered;
}

void LevelManagerController::Awake() {
    BaseType = _baseType;
    Engine::GameObject* object = GetGameObject();
    switch (_baseType) {
    case LevelManagerBaseType::Prefabs: {
        auto* manager = object->GetComponent<PrefabBasedLevelManager>();
        if (!manager) manager = object->AddComponent<PrefabBasedLevelManager>();
        _prefabBasedLevelManager = manager;
        _current = manager;
        break;
    }
    case LevelManagerBaseType::Bonus:
        _current = BonusPrefabLevelManager;
        if (!_current) Engine::Debug::LogError("[LevelManagerController] the bonus level manager is not set");
        break;
    case LevelManagerBaseType::Scenes:
        // Levels as scenes are not part of this game.
        Engine::Debug::LogError("[LevelManagerController] scene-based levels are not supported");
        break;
    }
}

void LevelManagerController::Initialize() {
    if (BaseType == LevelManagerBaseType::Prefabs && !_prefabBasedLevelManager)
        _prefabBasedLevelManager = GetGameObject()->GetComponent<PrefabBasedLevelManager>();
}

} // namespace Infrastructure
