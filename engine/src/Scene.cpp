/*
 * Answers questions about scenes from the current Runtime and queues requests to load or unload
 * them. Each Scene query resolves its handle again through Data, so nothing here keeps a pointer
 * to scene data between calls. Loads and unloads are only appended to the runtime's pending lists,
 * and the AsyncOperation handed back is the same object the queued entry holds. Creating a scene
 * and changing the active one take effect at once. Lookups made without a runtime give null, zero,
 * -1 or an empty result.
 */
#include "Engine/Scene.h"

#include "Engine/Debug.h"
#include "Runtime.h"

namespace Engine {

using detail::Runtime;

namespace {
// GetName returns a reference, so its fallback has to outlive the call; a temporary string would
// dangle.
const std::string kNoName;

// Null means either that no runtime exists or that FindScene knows no such handle, so callers need
// one check for both cases.
detail::SceneData* Data(int handle) {
    auto* rt = Runtime::Current();
    return rt ? rt->FindScene(handle) : nullptr;
}

// The first entry wins when names repeat. An unknown name gives -1, which QueueLoad's range check
// turns into a logged error.
int IndexOf(const std::string& name) {
    auto* rt = Runtime::Current();
    if (!rt) return -1;
    for (size_t i = 0; i < rt->buildList.size(); ++i)
        if (rt->buildList[i].name == name) return static_cast<int>(i);
    return -1;
}

// The asked text serves only the error message: the name, or the index as text. A null result
// means that nothing was queued.
std::shared_ptr<AsyncOperation> QueueLoad(int buildIndex, LoadSceneMode mode, bool async, const std::string& asked) {
    auto& rt = Runtime::Get("SceneManager::LoadScene");
    if (buildIndex < 0 || buildIndex >= static_cast<int>(rt.buildList.size())) {
        Debug::LogError("Scene '" + asked +
                        "' couldn't be loaded because it is not in the build list or the index is out of range.");
        return nullptr;
    }
    // Shared between the queue and the caller, so LoadScene can drop its copy while the queued
    // load keeps the operation alive.
    auto operation = std::make_shared<AsyncOperation>();
    // A load takes effect at the end of the frame; an asynchronous one a frame later.
    int base = rt.inFrame ? rt.frameCount : rt.frameCount + 1;
    // With frameCount 10, a call inside a frame is due at 10, or 11 if asynchronous; a call
    // between frames is due at 11, or 12.
    rt.pendingLoads.push_back({buildIndex, mode, operation, async ? base + 1 : base});
    return operation;
}

std::shared_ptr<AsyncOperation> QueueUnload(int handle) {
    auto& rt = Runtime::Get("SceneManager::UnloadSceneAsync");
    auto* scene = rt.FindScene(handle);
    // The persistent scene is refused even though it exists, and so is a scene that has data but
    // has not finished loading.
    if (!scene || !scene->loaded || handle == rt.persistentHandle) {
        Debug::LogError("Unload: the scene is not loaded.");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    rt.pendingUnloads.push_back({handle, operation});
    return operation;
}
} // namespace

bool Scene::IsValid() const { return Data(_handle) != nullptr; }
bool Scene::IsLoaded() const {
    auto* d = Data(_handle);
    return d && d->loaded;
}
const std::string& Scene::GetName() const {
    auto* d = Data(_handle);
    return d ? d->name : kNoName;
}
int Scene::GetBuildIndex() const {
    auto* d = Data(_handle);
    return d ? d->buildIndex : -1;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (auto* d = Data(_handle))
        for (auto* t : d->roots) out.push_back(t->GetGameObject());
    return out;
}
int Scene::RootCount() const {
    auto* d = Data(_handle);
    return d ? static_cast<int>(d->roots.size()) : 0;
}

void AsyncOperation::MarkDone() {
    // The flag is set before the handlers run, so a handler that calls back in returns here and
    // Completed is raised once.
    if (_done) return;
    _done = true;
    _progress = 1.0f;
    // Raised from the frame loop: a throwing handler is logged like any engine callback.
    try {
        Completed.Invoke(this);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) {
    // Replaces the whole list. Queued loads hold an index rather than a name, so the order of
    // entries matters to them.
    Runtime::Get("SceneManager::SetBuildList").buildList = std::move(scenes);
}

int SceneManager::SceneCountInBuildSettings() {
    auto* rt = Runtime::Current();
    return rt ? static_cast<int>(rt->buildList.size()) : 0;
}

int SceneManager::BuildIndexOf(const std::string& name) { return IndexOf(name); }

// The operation is dropped, so a refused load shows only in the log.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { QueueLoad(IndexOf(name), mode, false, name); }
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    QueueLoad(buildIndex, mode, false, std::to_string(buildIndex));
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return QueueLoad(IndexOf(name), mode, true, name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return QueueLoad(buildIndex, mode, true, std::to_string(buildIndex));
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // A name that matches no scene is not checked here; QueueUnload does the refusing and logging.
    return QueueUnload(GetSceneByName(name).Handle());
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return QueueUnload(GetSceneByBuildIndex(buildIndex).Handle());
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) { return QueueUnload(scene.Handle()); }

Scene SceneManager::CreateScene(const std::string& name) {
    auto& rt = Runtime::Get("SceneManager::CreateScene");
    // The index -1 marks a scene that has no entry in the build list.
    int handle = rt.NewScene(name, -1);
    // Handle 0 stands for no active scene, so the first scene created becomes active and later
    // ones leave the choice alone.
    if (!rt.activeHandle) rt.SetActive(handle);
    return Scene(handle);
}

Scene SceneManager::GetActiveScene() {
    auto* rt = Runtime::Current();
    return Scene(rt ? rt->activeHandle : 0);
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto* rt = Runtime::Current();
    auto* d = Data(scene.Handle());
    // Only a loaded scene other than the persistent one can become active; otherwise the current
    // choice stays as it was.
    if (!rt || !d || !d->loaded || scene.Handle() == rt->persistentHandle) return false;
    rt->SetActive(scene.Handle());
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto* rt = Runtime::Current();
    if (!rt) return Scene();
    // Searched in load order, so of several scenes with one name the earliest in that list is
    // returned.
    for (int handle : rt->loadOrder)
        if (rt->scenes[handle].name == name) return Scene(handle);
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    auto* rt = Runtime::Current();
    if (!rt) return Scene();
    for (int handle : rt->loadOrder)
        if (rt->scenes[handle].buildIndex == buildIndex) return Scene(handle);
    return Scene();
}

int SceneManager::SceneCount() {
    auto* rt = Runtime::Current();
    return rt ? static_cast<int>(rt->loadOrder.size()) : 0;
}

Scene SceneManager::GetSceneAt(int index) {
    auto* rt = Runtime::Current();
    if (!rt || index < 0 || index >= static_cast<int>(rt->loadOrder.size())) return Scene();
    return Scene(rt->loadOrder[static_cast<size_t>(index)]);
}

Scene SceneManager::PersistentScene() {
    auto* rt = Runtime::Current();
    return Scene(rt ? rt->persistentHandle : 0);
}

// These hand out the runtime's own events by reference, so subscriptions belong to that runtime.
Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return Runtime::Get("SceneManager").sceneLoaded; }
Event<Scene>& SceneManager::SceneUnloaded() { return Runtime::Get("SceneManager").sceneUnloaded; }
Event<Scene, Scene>& SceneManager::ActiveSceneChanged() { return Runtime::Get("SceneManager").activeSceneChanged; }

} // namespace Engine
