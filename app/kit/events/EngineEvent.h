#pragma once

#include <functional>
#include <vector>

#include "Engine/Event.h"

namespace FelsorSDK::Events {

// What every stored callback list is, whatever its arguments.
class EngineEventBase {
public:
    virtual ~EngineEventBase() = default;
    virtual int GetPersistentEventCount() const = 0;
};

// A callback list as the editor stores one: persistent calls wired with the asset or scene,
// then the handlers added while running, each in the order added. A handler added twice is
// called twice; an invocation works on the lists as they were when it began.
template <class... A> class EngineEvent : public EngineEventBase {
public:
    using Handler = Engine::Delegate<void(A...)>;

    // A call wired in the editor: kept by RemoveAllListeners.
    void AddPersistentListener(std::function<void(A...)> call) { _persistent.push_back(std::move(call)); }
    int GetPersistentEventCount() const override { return static_cast<int>(_persistent.size()); }

    void AddListener(Handler handler) { _runtime.push_back(std::move(handler)); }
    // Every run-time registration of the same handler.
    void RemoveListener(const Handler& handler) { std::erase(_runtime, handler); }
    void RemoveAllListeners() { _runtime.clear(); }
    int RuntimeListenerCount() const { return static_cast<int>(_runtime.size()); }

    void Invoke(A... args) const {
        if (_persistent.empty() && _runtime.empty()) return;
        const auto persistent = _persistent;
        const auto runtime = _runtime;
        for (const auto& call : persistent)
            call(args...);
        for (const auto& handler : runtime)
            handler(args...);
    }

private:
    std::vector<std::function<void(A...)>> _persistent;
    std::vector<Handler> _runtime;
};

} // namespace FelsorSDK::Events
