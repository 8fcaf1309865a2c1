/*
 * Settles which kind of level manager runs on this object when the controller wakes. The scene's
 * choice is published in a static, the matching component is found or added, and it becomes the
 * current manager that others reach through the base type. The Prefabs and Scenes choices each
 * remove the other's component, so two of these do not both load levels.
 */
#include "flow/levels/LevelManagerController.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"

namespace Infrastructure {

namespace {
const bool g_resetRegistered = (LevelManagerController::EnsureResetRegistered(), true);
} // namespace

// Puts the static kind back to its default on a static reset, since it would otherwise outlive the
// scene that set it.
void LevelManagerController::EnsureResetRegistered() {
    static const bool registered =
        (Engine::RegisterStaticReset([] { BaseType = LevelManagerBaseType::Prefabs; }), true);
    (void)registered;
}

void LevelManagerController::Awake() {
    BaseType = _baseType;
    Engine::GameObject* object = GetGameObject();
    auto* prefabBased = object->GetComponent<PrefabBasedLevelManager>();
    auto* sceneBased = object->GetComponent<SceneBasedLevelManager>();
    switch (_baseType) {
    case LevelManagerBaseType::Prefabs:
        // A component already on the object is preferred, which keeps the values set on it in the
        // scene.
        if (!prefabBased) prefabBased = object->AddComponent<PrefabBasedLevelManager>();
        _prefabBasedLevelManager = prefabBased;
        _current = prefabBased;
        if (sceneBased) Engine::Object::Destroy(sceneBased);
        // Cleared along with the destroyed component, so the getter returns null for the kind not
        // in use.
        _sceneBasedLevelManager = nullptr;
        break;
    case LevelManagerBaseType::Scenes:
        if (!sceneBased) sceneBased = object->AddComponent<SceneBasedLevelManager>();
        _sceneBasedLevelManager = sceneBased;
        _current = sceneBased;
        if (prefabBased) Engine::Object::Destroy(prefabBased);
        _prefabBasedLevelManager = nullptr;
        break;
    case LevelManagerBaseType::Bonus:
        // A manager assigned in the scene wins and may sit on another object. The member hides the
        // class of the same name here, hence the qualified type.
        if (!BonusPrefabLevelManager) {
            auto* bonus = object->GetComponent<Infrastructure::BonusPrefabLevelManager>();
            BonusPrefabLevelManager =
                bonus ? bonus : object->AddComponent<Infrastructure::BonusPrefabLevelManager>();
        }
        _current = BonusPrefabLevelManager;
        if (sceneBased) Engine::Object::Destroy(sceneBased);
        _sceneBasedLevelManager = nullptr;
        break;
    }
}

// Goes by the static BaseType, not this controller's own _baseType, and only looks components up:
// it adds none and leaves _current unchanged.
void LevelManagerController::Initialize() {
    Engine::GameObject* object = GetGameObject();
    if (BaseType == LevelManagerBaseType::Prefabs && !_prefabBasedLevelManager)
        _prefabBasedLevelManager = object->GetComponent<PrefabBasedLevelManager>();
    if (BaseType == LevelManagerBaseType::Scenes && !_sceneBasedLevelManager)
        _sceneBasedLevelManager = object->GetComponent<SceneBasedLevelManager>();
    if (BaseType == LevelManagerBaseType::Bonus && !BonusPrefabLevelManager)
        BonusPrefabLevelManager = object->GetComponent<Infrastructure::BonusPrefabLevelManager>();
}

} // namespace Infrastructure
