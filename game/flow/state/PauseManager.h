#pragma once

#include <vector>

#include "Engine/Event.h"
#include "Engine/Object.h"

namespace Infrastructure {

// Anything told about every pause change (popups, the level).
class IPauseHandler {
public:
    virtual ~IPauseHandler() = default;
    virtual void SetPaused(bool isPaused) = 0;
};

// The shared pause state of a level: one instance in the project scope.
class PauseManager {
public:
    Engine::Event<> OnTimeFreezeEvent;
    Engine::Event<> OnTimeUnfreezeEvent;

    // Read by the level timer every frame; also true while frozen.
    bool IsPaused() const { return _isPaused; }
    // Set while the time-freeze booster is in force.
    bool IsFreeze() const { return _isFreeze; }

    // Appends; the same handler registered twice hears every change twice.
    void Register(IPauseHandler* handler);
    // Removes the first occurrence.
    void UnRegister(IPauseHandler* handler);

    // An unpause is ignored while frozen.
    void SetPaused(bool isPaused);
    void SetFrozen(bool isFrozen);

private:
    struct Entry {
        IPauseHandler* handler = nullptr;
        // Set when the handler is an engine object, so a destroyed one is skipped, not called.
        Engine::Ref<IPauseHandler> object;
        bool isObject = false;
    };
    std::vector<Entry> _handlers;
    bool _isPaused = false;
    bool _isFreeze = false;
};

} // namespace Infrastructure
