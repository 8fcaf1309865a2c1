#pragma once

// The engine's per-Application state and the frame loop's machinery. Private to engine/.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Routine.h"
#include "Engine/Scene.h"

namespace Engine {

class Camera;

namespace detail {

using CellPtr = std::shared_ptr<ObjectCell>;

struct RunningRoutine {
    enum class Wait { NextFrame, Seconds, Realtime, Until, While, FixedUpdate, EndOfFrame, Child };

    const CellPtr owner;
    Behaviour* const ownerBehaviour;
    Routine routine;
    Wait wait = Wait::NextFrame;
    double deadline = 0;
    int targetFrame = 0;
    int yieldFrame = 0;
    long long yieldFixedStep = 0;
    std::shared_ptr<const YieldInstruction> instruction;
    bool childIsNested = false;
    bool finished = false;

    RunningRoutine(CellPtr ownerCell, Behaviour* behaviour)
        : owner(std::move(ownerCell)), ownerBehaviour(behaviour) {
        ++owner->routines;
    }
    RunningRoutine(const RunningRoutine&) = delete;
    RunningRoutine& operator=(const RunningRoutine&) = delete;
    ~RunningRoutine() {
        SetChild(nullptr);
        --owner->routines;
    }
    const std::shared_ptr<RunningRoutine>& Child() const { return child; }
    // Keeps the count of routines that wait on each one, so that a routine that ends looks
    // for its waiters only when it has some.
    void SetChild(std::shared_ptr<RunningRoutine> next) {
        if (child) --child->waiters;
        child = std::move(next);
        if (child) ++child->waiters;
    }
    int Waiters() const { return waiters; }

private:
    std::shared_ptr<RunningRoutine> child;
    int waiters = 0;
};

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
    std::vector<Transform*> roots;
};

struct PendingLoad {
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation;
    int readyFrame = 0;
};

struct PendingUnload {
    int handle = 0;
    std::shared_ptr<AsyncOperation> operation;
};

struct PendingInvoke {
    CellPtr target;
    Behaviour* behaviour = nullptr;
    std::string method;
    double due = 0;
    double rate = 0;
    bool cancelled = false;
};

struct DelayedDestroy {
    CellPtr cell;
    Object* object = nullptr;
    double due = 0;
};

enum class RoutinePhase { None, Fixed, Update, EndOfFrame };

class Runtime {
public:
    explicit Runtime(const ApplicationOptions& options);
    ~Runtime();

    static Runtime* Current();
    static Runtime& Get(const char* caller);
    static void SetCurrent(Runtime* runtime);

    std::thread::id mainThread;

    // --- time
    double time = 0, unscaledTime = 0, fixedTime = 0;
    double deltaTime = 0, unscaledDeltaTime = 0;
    double timeScale = 1, fixedDeltaTime = 0.02, maximumDeltaTime = 1.0 / 3.0;
    int frameCount = 0;
    long long fixedStepCount = 0;
    bool inFixedStep = false;
    bool inFrame = false;

    // --- objects
    GameObject* CreateObject(std::string name);
    void Register(std::unique_ptr<GameObject> object, int sceneHandle);
    void OnComponentAttached(GameObject* owner, Component* component);
    void SetObjectActive(GameObject* object, bool active);
    void SetBehaviourEnabled(Behaviour* behaviour, bool enabled);
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    // Frees a component taken off its object (already dead) with the end-of-frame graveyard.
    void RetireComponent(std::unique_ptr<Component> component) {
        _componentGraveyard.push_back(std::move(component));
    }
    void DontDestroyOnLoad(Object* object);
    GameObject* Instantiate(GameObject* original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation, bool worldPositionStays);
    Component* Matching(const Component* original) const;
    void VisitObjects(bool includeInactive, bool includeTemplates,
                      const std::function<bool(GameObject&)>& visit);
    std::vector<Transform*>* RootList(int sceneHandle);
    void MoveRootToScene(GameObject* object, int sceneHandle);
    void OnParentChanged(GameObject* object, Transform* oldParent, Transform* newParent, bool wasActive);
    void PropagateActive(GameObject* object, bool nowActive);

    // --- lifecycle helpers
    template <class F> void Call(Behaviour* b, F&& f);
    void Activate(Behaviour* b);
    void Deactivate(Behaviour* b, bool objectDeactivated);
    void QueueStart(Behaviour* b);
    void RunStarts();

    // --- routines
    Coroutine StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, const Routine& routine);
    void StopRunning(const std::shared_ptr<RunningRoutine>& running);
    void StopAllRoutines(Behaviour* owner);
    void RunRoutines(RoutinePhase phase);

    // --- invokes
    void AddInvoke(Behaviour* b, const std::string& method, double delay, double rate);
    void CancelInvokes(Behaviour* b, const std::string* method);
    bool IsInvoking(const Behaviour* b, const std::string* method) const;
    void RunInvokes();

    // --- scenes
    std::vector<SceneDefinition> buildList;
    std::unordered_map<int, SceneData> scenes;
    std::vector<int> loadOrder; // loaded scenes, persistent excluded
    int persistentHandle = 0;
    int activeHandle = 0;
    int buildTarget = 0; // scene being built
    int nextSceneHandle = 1;
    std::vector<PendingLoad> pendingLoads;
    std::vector<PendingUnload> pendingUnloads;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;
    SceneData* FindScene(int handle);
    // A scene object (not a template) of a loaded scene, and active unless inactive ones count.
    bool InLoadedScene(const GameObject& o, bool includeInactive);
    int NewScene(std::string name, int buildIndex);
    int EnsureActiveScene();
    void LoadNow(int buildIndex, LoadSceneMode mode);
    void UnloadNow(int handle);
    void ProcessSceneRequests();
    void DestroySceneObjects(int handle);
    void SetActive(int handle);

    // --- templates
    std::unordered_map<std::string, std::function<void(GameObject*)>> templateBuilders;
    std::unordered_map<std::string, GameObject*> templates;
    int buildingTemplate = 0;
    bool instantiateInactive = false; // the next copy's root starts inactive

    // --- frame
    void Frame(float deltaSeconds);
    void RunHooks(FrameHook hook);
    void ProcessDestruction();
    void FreeGraveyard();
    void DestroyEverything();
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focus);
    void BroadcastQuit();

    using Hook = std::shared_ptr<const std::function<void()>>;
    std::array<std::vector<std::pair<int, Hook>>, static_cast<size_t>(FrameHook::Count)> hooks;
    // What each running hook list holds when it starts, one buffer per depth of nesting, kept
    // between frames so that a frame allocates none.
    std::vector<std::vector<Hook>> hookRuns;
    size_t hookDepth = 0;
    int nextHookId = 1;
    std::unordered_map<std::type_index, std::shared_ptr<void>> subsystems;
    std::array<std::vector<Transform*>, 2> movedTransforms; // per TransformWatch kind
    std::vector<Camera*> cameras; // live ones, templates too, in the order they were made
    std::filesystem::path persistentDataPath;
    bool headless = true;
    Application* application = nullptr;

private:
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CollectSubtree(GameObject* root, std::vector<GameObject*>& out);
    void Compact();

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> _owned;
    std::vector<GameObject*> _creationOrder;
    std::vector<Behaviour*> _behaviours;
    std::vector<uint8_t> _behaviourDefaults; // per slot: callbacks found not overridden, never called again
    // Per callback, the slots still worth a call; made again when a slot or a finding changes.
    enum class PerFrame { FixedUpdate, Update, LateUpdate };
    std::array<std::vector<uint32_t>, 3> _callLists;
    bool _callListsStale = true;
    const std::vector<uint32_t>& CallList(PerFrame which);
    // Calls one per-frame callback on every started, enabled behaviour that overrides it.
    template <class F> void CallEach(PerFrame which, F&& call);
    std::vector<std::pair<CellPtr, Behaviour*>> _startQueue;
    std::vector<std::shared_ptr<RunningRoutine>> _routines;
    std::vector<PendingInvoke> _invokes;
    std::vector<std::pair<CellPtr, Object*>> _destroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<std::unique_ptr<GameObject>> _graveyard;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;
    std::unordered_map<const ObjectCell*, CellPtr> _lastCopyMap;
    RoutinePhase _phase = RoutinePhase::None;
    bool _compactNeeded = false;

    void Advance(const std::shared_ptr<RunningRoutine>& running);
    void Finish(const std::shared_ptr<RunningRoutine>& running);
};

template <class F> void Runtime::CallEach(PerFrame which, F&& call) {
    static constexpr uint8_t kSkip[] = {Behaviour::kNoFixedUpdate, Behaviour::kNoUpdate,
                                        Behaviour::kNoLateUpdate};
    const uint8_t skip = kSkip[static_cast<size_t>(which)];
    // Taken at the start: behaviours added meanwhile have not started, so they had no call due.
    const std::vector<uint32_t>& list = CallList(which);
    for (size_t n = 0; n < list.size(); ++n) {
        const uint32_t i = list[n];
        if (i >= _behaviours.size()) break; // a nested frame closed the list up
        Behaviour* b = _behaviours[i];
        if (!b || !b->_enabledCalled || !b->_started) continue;
        Call(b, [&] { call(b); });
        if (b->_defaults & skip) {
            _behaviourDefaults[i] |= b->_defaults;
            _callListsStale = true;
        }
    }
}

template <class F> void Runtime::Call(Behaviour* b, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e, b);
    } catch (...) {
        Debug::LogException(std::current_exception(), b);
    }
}

// Set while Instantiate copies: the cell the next constructed object adopts,
// and the map that handles copied meanwhile are redirected through.
struct CopyContext {
    CellPtr adopt;
    const std::unordered_map<const ObjectCell*, CellPtr>* remap = nullptr;
};
CopyContext& CurrentCopyContext();

} // namespace detail

} // namespace Engine
