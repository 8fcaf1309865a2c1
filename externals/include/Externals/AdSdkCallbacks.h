#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Externals {

// How the ad SDK stand-ins hand their answers to the program. A real ad SDK calls back on a
// thread of its own; here an answer comes on a later frame on the main thread, or, when a test
// asks for it, from a worker thread. Either way it reaches the subscribers on the main thread:
// an answer made off the main thread goes through the dispatcher the SDK above installs.
class AdSdkCallbacks {
public:
    using Work = std::function<void()>;

    // Where answers made off the main thread go before they fan out; none: the engine's own queue.
    static void SetMainThreadDispatcher(std::function<void(Work)> dispatcher);
    static bool HasMainThreadDispatcher();

    // Later answers come from worker threads (true) or on a later frame (false, the default).
    static void SetDeliverOnWorkerThread(bool onWorker);
    static bool DeliversOnWorkerThread();

    // An answer of an SDK: on a later frame, or from a worker thread.
    static void Answer(Work work);
    // Runs `fanOut` now on the main thread, else hands it to the dispatcher.
    static void Deliver(Work fanOut);
    // Waits until every worker started by Answer has handed its work on.
    static void JoinWorkers();
    static void Reset();
};

// "<sdk event> handler threw: <what>" as an engine error.
void ReportThrow(const std::string& eventName, std::exception_ptr error);

// A list of handlers called in the order they were added. One handler that throws is logged
// and the others still run: the SDK's boundary, as a real SDK guards its listeners.
template <class... Args> class AdSdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    // A token for Remove; 0 for an empty handler.
    int Add(Handler handler) {
        if (!handler) return 0;
        _handlers.emplace_back(++_nextToken, std::move(handler));
        return _nextToken;
    }
    void Remove(int token) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first == token) {
                _handlers.erase(it);
                return;
            }
        }
    }
    size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

    // A handler may add or remove handlers while this runs; the ones present at the start run.
    void Raise(const std::string& name, Args... args) const {
        auto handlers = _handlers;
        for (auto& [token, handler] : handlers) {
            try {
                handler(args...);
            } catch (...) {
                ReportThrow(name, std::current_exception());
            }
        }
    }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextToken = 0;
};

} // namespace Externals
