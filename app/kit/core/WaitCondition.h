#pragma once

#include <functional>
#include <memory>

#include "Engine/Routine.h"

namespace FelsorSDK::Utils::CustomYieldInstructions {

// Waits until the predicate holds, tested each time the routine asks; the completion callback
// runs once, when it does. Routines name the wait before yielding it:
//     auto wait = WaitCondition(ready, done).Wait();
//     co_yield wait;
class WaitCondition {
public:
    explicit WaitCondition(std::function<bool()> predicate, std::function<void()> onComplete = nullptr)
        : _predicate(std::move(predicate)), _onComplete(std::move(onComplete)) {}

    // True while the routine keeps waiting.
    bool KeepWaiting() const {
        // No predicate ends the wait rather than holding the routine for ever.
        if (_predicate && !_predicate()) return true;
        if (_onComplete) _onComplete();
        return false;
    }
    std::shared_ptr<const Engine::YieldInstruction> Wait() const {
        return std::make_shared<Engine::WaitUntil>([self = *this] { return !self.KeepWaiting(); });
    }

private:
    std::function<bool()> _predicate;
    std::function<void()> _onComplete;
};

} // namespace FelsorSDK::Utils::CustomYieldInstructions
