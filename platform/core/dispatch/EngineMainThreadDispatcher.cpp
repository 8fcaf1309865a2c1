#include "core/dispatch/EngineMainThreadDispatcher.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"

namespace TessorinSDK {

namespace {
constexpr const char* kWorkerInstanceWarning =
    "[EngineMainThreadDispatcher] Instance() called from worker thread. Dispatcher must be initialized on "
    "main thread first. Use EnsureInitialized() from main thread. Action will be queued for later execution.";
constexpr const char* kEnsureOffMainError =
    "[EngineMainThreadDispatcher] EnsureInitialized() must be called from the main thread!";
constexpr const char* kCreateFailedError = "[EngineMainThreadDispatcher] Failed to create instance: ";

std::string LimitWarning(const char* queue, int32_t limit) {
    return std::string("[EngineMainThreadDispatcher] ") + queue + " size limit (" + std::to_string(limit) +
           ") reached. Dropping action.";
}
} // namespace

struct EngineMainThreadDispatcher::ExecutionQueue {
    // Re-entrant: an action run by the drain may queue again from the main thread.
    std::recursive_mutex lock;
    std::deque<Action> actions;
    // Set when its dispatcher is destroyed; late arrivals go on to the pending queue.
    bool closed = false;
};

// Lock order: creation lock, pending lock, an execution queue's lock, live-queue lock.
struct EngineMainThreadDispatcher::Statics {
    // Read without a lock by queueing threads.
    std::atomic<EngineMainThreadDispatcher*> instance{nullptr};
    std::mutex lock; // creation
    std::mutex pendingLock;
    std::deque<Action> pendingActions;
    std::atomic<bool> isInitializing{false};
    // A default id stands for "not known yet".
    std::atomic<std::thread::id> mainThreadId{};
    // The live dispatcher's queue, shared so a queueing thread keeps it alive.
    std::mutex liveLock;
    std::shared_ptr<ExecutionQueue> live;
};

EngineMainThreadDispatcher::Statics& EngineMainThreadDispatcher::State() {
    // Never destroyed: a detached worker (a socket giving up after its time-out) may still post
    // while the process exits.
    static Statics& statics = *new Statics;
    static const bool registered =
        (Engine::RegisterStaticReset(&EngineMainThreadDispatcher::ResetStatics), true);
    (void)registered;
    return statics;
}

// Every new Application starts without a dispatcher, remembered thread or pending work.
void EngineMainThreadDispatcher::ResetStatics() {
    auto& s = State();
    // Destroyed after the locks are released: an action may own anything.
    std::deque<Action> dropped;
    std::shared_ptr<ExecutionQueue> live;
    std::lock_guard creation(s.lock);
    std::lock_guard pending(s.pendingLock);
    dropped.swap(s.pendingActions);
    s.instance.store(nullptr);
    s.isInitializing.store(false);
    s.mainThreadId.store(std::thread::id());
    std::lock_guard liveLock(s.liveLock);
    live.swap(s.live);
}

EngineMainThreadDispatcher::EngineMainThreadDispatcher()
    : _executionQueue(std::make_shared<ExecutionQueue>()) {}

// A copy (an instantiated object) gets a queue of its own.
EngineMainThreadDispatcher::EngineMainThreadDispatcher(const EngineMainThreadDispatcher& other)
    : Engine::Behaviour(other), _executionQueue(std::make_shared<ExecutionQueue>()) {}

EngineMainThreadDispatcher::~EngineMainThreadDispatcher() = default;

bool EngineMainThreadDispatcher::IsMainThread() {
    auto& s = State();
    const auto self = std::this_thread::get_id();
    const auto known = s.mainThreadId.load();
    if (known != std::thread::id()) return known == self;
    // The engine says yes on every thread while no Application runs; that is no main thread.
    if (Engine::Application::Current() == nullptr || !Engine::IsMainThread()) return false;
    s.mainThreadId.store(self);
    return true;
}

EngineMainThreadDispatcher* EngineMainThreadDispatcher::Instance() {
    auto& s = State();
    if (auto* live = s.instance.load()) return live;
    std::lock_guard lock(s.lock);
    if (!s.instance.load()) {
        if (IsMainThread()) {
            try {
                Create();
            } catch (const std::exception& e) {
                Engine::Debug::LogError(std::string(kCreateFailedError) + e.what());
            }
        } else if (!s.isInitializing.load()) {
            Engine::Debug::LogWarning(kWorkerInstanceWarning);
        }
    }
    return s.instance.load();
}

void EngineMainThreadDispatcher::EnsureInitialized() {
    auto& s = State();
    if (s.instance.load()) return;
    std::lock_guard lock(s.lock);
    if (s.instance.load()) return;
    if (!IsMainThread()) {
        Engine::Debug::LogError(kEnsureOffMainError);
        return;
    }
    s.isInitializing.store(true);
    try {
        Create();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string(kCreateFailedError) + e.what());
    }
    s.isInitializing.store(false);
}

// Under the creation lock, on the main thread.
void EngineMainThreadDispatcher::Create() {
    auto& s = State();
    s.mainThreadId.store(std::this_thread::get_id());
    auto* object = Engine::GameObject::Create("EngineMainThreadDispatcher");
    auto* dispatcher = object->AddComponent<EngineMainThreadDispatcher>();
    if (!dispatcher) throw std::runtime_error("the dispatcher component was refused");
    s.instance.store(dispatcher);
    Engine::Object::DontDestroyOnLoad(object);

    // The queue is published only after the pending work moved in, so nothing queued
    // meanwhile can overtake it.
    auto& queue = *dispatcher->_executionQueue;
    std::lock_guard pending(s.pendingLock);
    std::lock_guard execution(queue.lock);
    for (auto& action : s.pendingActions)
        queue.actions.push_back(std::move(action));
    s.pendingActions.clear();
    std::lock_guard live(s.liveLock);
    s.live = dispatcher->_executionQueue;
}

std::shared_ptr<EngineMainThreadDispatcher::ExecutionQueue> EngineMainThreadDispatcher::LiveQueue() {
    auto& s = State();
    std::lock_guard lock(s.liveLock);
    return s.live;
}

bool EngineMainThreadDispatcher::TryAppend(ExecutionQueue& queue, Action& action, bool& queued) {
    std::lock_guard lock(queue.lock);
    if (queue.closed) return false;
    queued = queue.actions.size() < static_cast<size_t>(MAX_EXECUTION_QUEUE_SIZE);
    if (!queued) {
        Engine::Debug::LogWarning(LimitWarning("Execution queue", MAX_EXECUTION_QUEUE_SIZE));
        return true;
    }
    queue.actions.push_back(std::move(action));
    return true;
}

bool EngineMainThreadDispatcher::EnqueueStatic(Action action) {
    if (!action) return false;
    auto& s = State();
    for (;;) {
        if (auto queue = LiveQueue()) {
            bool queued = false;
            if (TryAppend(*queue, action, queued)) return queued;
        }
        std::lock_guard lock(s.pendingLock);
        // A dispatcher made while this thread waited takes the action directly.
        if (LiveQueue()) continue;
        if (s.pendingActions.size() >= static_cast<size_t>(MAX_PENDING_ACTIONS)) {
            Engine::Debug::LogWarning(LimitWarning("Pending actions queue", MAX_PENDING_ACTIONS));
            return false;
        }
        s.pendingActions.push_back(std::move(action));
        return true;
    }
}

void EngineMainThreadDispatcher::Enqueue(Action action) {
    if (!action) return;
    bool queued = false;
    if (State().instance.load() != this || !TryAppend(*_executionQueue, action, queued))
        EnqueueStatic(std::move(action));
}

void EngineMainThreadDispatcher::Update() {
    auto queue = _executionQueue;
    // Held while the actions run: other threads wait and their work runs next frame.
    std::lock_guard lock(queue->lock);
    while (!queue->actions.empty()) {
        Action action = std::move(queue->actions.front());
        queue->actions.pop_front();
        try {
            action();
        } catch (...) {
            // The rest wait for the next frame.
            Engine::Debug::LogException(std::current_exception(), this);
            break;
        }
    }
}

void EngineMainThreadDispatcher::OnDestroy() {
    auto& s = State();
    // A stray second dispatcher leaves the live one alone.
    if (s.instance.load() != this) return;
    s.instance.store(nullptr);
    {
        std::lock_guard live(s.liveLock);
        if (s.live == _executionQueue) s.live.reset();
    }
    {
        std::lock_guard lock(_executionQueue->lock);
        _executionQueue->closed = true;
    }
    s.mainThreadId.store(std::thread::id());
}

} // namespace TessorinSDK
