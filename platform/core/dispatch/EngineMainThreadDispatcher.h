#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Engine/Behaviour.h"

namespace TessorinSDK {

// Carries work from any thread to the main thread: queued actions run once per
// frame in this component's Update. Work queued before the dispatcher exists waits
// in a pending queue and moves over when it is created on the main thread.
class EngineMainThreadDispatcher : public Engine::Behaviour {
public:
    using Action = std::function<void()>;

    static constexpr int32_t MAX_PENDING_ACTIONS = 1000;
    static constexpr int32_t MAX_EXECUTION_QUEUE_SIZE = 1000;

    EngineMainThreadDispatcher();
    EngineMainThreadDispatcher(const EngineMainThreadDispatcher& other);
    ~EngineMainThreadDispatcher() override;

    // The live dispatcher; made on demand on the main thread, null from other threads before that.
    static EngineMainThreadDispatcher* Instance();
    static bool IsMainThread();
    // Main thread only: makes the dispatcher when there is none.
    static void EnsureInitialized();

    // Queues on this dispatcher when it is the live one, else like EnqueueStatic.
    void Enqueue(Action action);
    // Queues on the live dispatcher, else on the pending queue. False when a full queue dropped it,
    // so a caller that posts once for a batch can post again later.
    static bool EnqueueStatic(Action action);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct ExecutionQueue;
    struct Statics;
    static Statics& State();
    static void ResetStatics();
    static void Create();
    // False when the queue was closed and the action still needs a home; `queued` tells whether
    // it was taken or dropped at the cap.
    static bool TryAppend(ExecutionQueue& queue, Action& action, bool& queued);
    static std::shared_ptr<ExecutionQueue> LiveQueue();

    std::shared_ptr<ExecutionQueue> _executionQueue;
};

} // namespace TessorinSDK
