#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Event.h"
#include "Engine/Injection.h"
#include "Engine/Routine.h"
#include "Engine/Scene.h"
#include "Engine/ScriptableObject.h"
#include "flow/levels/LevelManagerBase.h"

namespace Infrastructure {

// The level scenes, in play order, by scene name.
class ScenesContainer : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "ScenesContainer";

    std::vector<std::string> _levelScenes;

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();
};

// Plays levels that are scenes: each is loaded on top of the current scenes and its Level taken
// as the current level.
class SceneBasedLevelManager : public LevelManagerBase, public Engine::IInjectable {
public:
    // Load progress of the level scene, 0 to 1.
    Engine::Event<float> OnSceneChangeProgressChanged;

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(std::shared_ptr<ScenesContainer> scenesContainer);

    // The scene of the stored index; an index past the last scene is stored as 0 first.
    void LoadLevel() override;
    void LoadLevel(int id) override;
    void UnloadLevel(bool editor) override;
    // The next scene; after the last one, the first, and every level counts as played.
    void IncreaseLevelNumber(bool allLevelStageCompleted) override;

protected:
    void OnDestroy() override;

private:
    static Engine::Routine Loading(SceneBasedLevelManager* self, std::string sceneName, int serial);
    void TakeLevel(Engine::Scene scene, const std::string& sceneName);
    void Fail(const std::string& why);

    std::shared_ptr<ScenesContainer> _scenesContainer;
    Engine::Scene _levelScene;
    // A newer load makes an older one that is still in flight give up.
    int _loadSerial = 0;
};

} // namespace Infrastructure
