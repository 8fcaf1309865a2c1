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

protected:
    void Update() override;
};

} // namespace TessorinSDK
