#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Event.h"

namespace Engine {

class GameObject;

// A handle to a loaded (or once loaded) scene; compares by identity.
class Scene {
public:
    Scene() = default;
    bool IsValid() const;
    bool IsLoaded() const;
    const std::string& GetName() const;
    // Index in the build list; -1 for the persistent scene and scenes made at run time.
    int GetBuildIndex() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const;
    int Handle() const { return _handle; }
    bool operator==(const Scene& o) const { return _handle == o._handle; }

    explicit Scene(int handle) : _handle(handle) {}

private:
    int _handle = 0;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : _progress; }
    // Raised once, when the operation is done.
    Event<AsyncOperation*> Completed;

    void MarkDone();
    void SetProgress(float p) { _progress = p; }

private:
    bool _done = false;
    float _progress = 0.0f;
};

using SceneBuilder = std::function<void(Scene)>;

struct SceneDefinition {
    std::string name;
    SceneBuilder build;
};

// Scenes are C++ builders in a build list; index 0 is the boot scene.
// Loads take effect at the end of the frame in which they are asked for
// (asynchronous ones at the end of the next frame); the new scene's objects
// wake during the build and start on the following frame.
class SceneManager {
public:
    static void SetBuildList(std::vector<SceneDefinition> scenes);
    static int SceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);

    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    // An empty scene made at run time, loaded additively at once.
    static Scene CreateScene(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    // Loaded scenes in load order (the persistent scene not included).
    static int SceneCount();
    static Scene GetSceneAt(int index);
    // The scene that DontDestroyOnLoad moves objects to.
    static Scene PersistentScene();

    static Event<Scene, LoadSceneMode>& SceneLoaded();
    static Event<Scene>& SceneUnloaded();
    static Event<Scene, Scene>& ActiveSceneChanged();
};

} // namespace Engine
