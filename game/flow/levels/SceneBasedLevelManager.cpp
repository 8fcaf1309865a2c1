/*
 * Turns a stored level index into a running level: the index picks a scene name, a coroutine loads
 * that scene additively, and the Level found in it becomes the current one. A load that is not
 * superseded ends in either the loaded or the failed notification. IncreaseLevelNumber only moves
 * the stored index, so LoadLevel() must follow for the next scene to open.
 */
#include "flow/levels/SceneBasedLevelManager.h"

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/levels/LevelGroupLogic.h"
#include "flow/state/Statistics.h"

namespace Infrastructure {

namespace {
using Handler = Engine::Delegate<void()>;
} // namespace

void ScenesContainer::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("_levelScenes", _levelScenes);
}

void ScenesContainer::RegisterAssetType() {
    // The check lets this be called repeatedly while the type is registered once.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<ScenesContainer>(TypeName);
}

void SceneBasedLevelManager::InjectFrom(Engine::DiContainer& container) {
    Construct(container.Resolve<ScenesContainer>());
}

void SceneBasedLevelManager::Construct(std::shared_ptr<ScenesContainer> scenesContainer) {
    _scenesContainer = std::move(scenesContainer);
}

void SceneBasedLevelManager::OnDestroy() {
    // Only the subscription is dropped here; the level scene is not unloaded.
    SubscribeLevel(false);
}

void SceneBasedLevelManager::LoadLevel() {
    Engine::Debug::Log("LoadLevel");
    const int count = _scenesContainer ? static_cast<int>(_scenesContainer->_levelScenes.size()) : 0;
    _currentLevelIndex = Statistics::CurrentLevelIndex();
    // With 5 scenes a stored 7 becomes 0. With no container or an empty list the count is 0, so
    // place 0 is tried and LoadLevel(int) reports the failure.
    if (_currentLevelIndex >= count || _currentLevelIndex < 0) {
        _currentLevelIndex = 0;
        Statistics::SetCurrentLevelIndex(0);
    }
    LoadLevel(_currentLevelIndex);
}

void SceneBasedLevelManager::LoadLevel(int id) {
    SubscribeLevel(false);
    UnloadLevel(false);
    const int count = _scenesContainer ? static_cast<int>(_scenesContainer->_levelScenes.size()) : 0;
    if (id < 0 || id >= count) {
        Fail("no level scene at place " + std::to_string(id));
        return;
    }
    // The new serial outdates any load in flight: if load 1 is still running when load 2 starts,
    // load 1 finds 1 != 2 at its end and takes no level.
    StartCoroutine(Loading(this, _scenesContainer->_levelScenes[static_cast<size_t>(id)], ++_loadSerial));
}

// The argument is ignored. Clearing _levelScene makes a second call unload nothing.
void SceneBasedLevelManager::UnloadLevel(bool) {
    SubscribeLevel(false);
    _currentLevel = nullptr;
    if (_levelScene.IsValid() && _levelScene.IsLoaded()) Engine::SceneManager::UnloadSceneAsync(_levelScene);
    _levelScene = Engine::Scene();
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first co_yield.
Engine::Routine SceneBasedLevelManager::Loading(SceneBasedLevelManager* self, std::string sceneName,
                                                int serial) {
    if (Engine::SceneManager::BuildIndexOf(sceneName) < 0) {
        self->Fail("no scene '" + sceneName + "' in the build list");
        co_return;
    }
    std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
    if (!operation) {
        self->Fail("scene '" + sceneName + "' does not load");
        co_return;
    }
    while (!operation->IsDone()) {
        self->OnSceneChangeProgressChanged.Invoke(operation->Progress());
        co_yield nullptr;
    }
    // The loop ends without reporting the finished state, so listeners get their final 1 here.
    self->OnSceneChangeProgressChanged.Invoke(1.0f);
    if (serial != self->_loadSerial) co_return;
    self->TakeLevel(Engine::SceneManager::GetSceneByName(sceneName), sceneName);
}

void SceneBasedLevelManager::TakeLevel(Engine::Scene scene, const std::string& sceneName) {
    Gameplay::Level* level = nullptr;
    // Stops at the first root that has a Level; level stays null if none has.
    for (Engine::GameObject* root : scene.GetRootGameObjects())
        if ((level = root->GetComponentInChildren<Gameplay::Level>(true))) break;
    if (!level) {
        Fail("scene '" + sceneName + "' holds no level");
        return;
    }
    _levelScene = scene;
    _currentLevel = level;
    // The group index and the subscription are in place before listeners hear that the level is
    // loaded.
    level->SetGroupIndex(LevelGroupLogic::GetGroupIndex());
    SubscribeLevel(true);
    if (FadeOutLoadingScreen) FadeOutLoadingScreen();
    NotifyOnLevelLoaded();
}

void SceneBasedLevelManager::Fail(const std::string& why) {
    Engine::Debug::LogError("[LevelManager] level not loaded: " + why);
    NotifyOnLevelLoadFailed(why);
}

void SceneBasedLevelManager::IncreaseLevelNumber(bool allLevelStageCompleted) {
    if (allLevelStageCompleted) Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);
    const int count = _scenesContainer ? static_cast<int>(_scenesContainer->_levelScenes.size()) : 0;
    int index = _currentLevelIndex + 1;
    // With 5 scenes, place 2 leads to 3, while place 4 gives 5 and wraps to 0. The index moves on
    // even when the player level does not.
    if (index >= count) {
        index = 0;
        Statistics::SetAllLevelsCompleted(true);
    }
    Statistics::SetCurrentLevelIndex(index);
}

} // namespace Infrastructure
