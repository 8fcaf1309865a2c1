#pragma once

#include <functional>

#include "qdkit/SingletonMonoless.h"

namespace TessorinSDK {

// The kit's simple dispatcher: one unbounded process-wide queue, drained on the
// relay's per-frame event once the single instance has been made.
class MainThreadDispatcher : public QDKit::SingletonMonoless<MainThreadDispatcher> {
public:
    using Action = std::function<void()>;

    // Any thread; a null action is queued too and skipped by the drain.
    static void Enqueue(Action action);
    // Main thread, at start-up: makes the instance when there is none and hands the kit's
    // off-thread writers this queue; without an instance nothing drains and they are lost.
    static void ServeKit();

protected:
    void Update() override;
};

} // namespace TessorinSDK
