/*
 * Keeps one pause flag and one freeze flag, and passes pause changes to the registered handlers in
 * registration order. Freezing is built on pausing: it locks the pause until the freeze is lifted.
 */
#include "flow/state/PauseManager.h"

#include <algorithm>

namespace Infrastructure {

void PauseManager::Register(IPauseHandler* handler) {
    if (!handler) return;
    Entry entry;
    entry.handler = handler;
    // The interface does not derive from Engine::Object, so the run-time type decides. A plain
    // handler is called through its raw pointer and must unregister before it dies.
    entry.isObject = dynamic_cast<Engine::Object*>(handler) != nullptr;
    if (entry.isObject) entry.object = Engine::Ref<IPauseHandler>(handler);
    _handlers.push_back(std::move(entry));
}

void PauseManager::UnRegister(IPauseHandler* handler) {
    auto it = std::find_if(_handlers.begin(), _handlers.end(),
                           [handler](const Entry& e) { return e.handler == handler; });
    if (it != _handlers.end()) _handlers.erase(it);
}

void PauseManager::SetPaused(bool isPaused) {
    // A frozen level cannot be unpaused by a popup.
    if (_isFreeze && !isPaused) return;
    _isPaused = isPaused;
    // A copy, so handlers may register or unregister while they are told.
    auto handlers = _handlers;
    for (const auto& entry : handlers) {
        if (entry.isObject) {
            if (IPauseHandler* live = entry.object.Get()) live->SetPaused(isPaused);
        } else {
            entry.handler->SetPaused(isPaused);
        }
    }
}

void PauseManager::SetFrozen(bool isFrozen) {
    // Set before SetPaused, which would otherwise still see the freeze and ignore the unpause.
    _isFreeze = isFrozen;
    SetPaused(isFrozen);
    if (isFrozen)
        OnTimeFreezeEvent.Invoke();
    else
        OnTimeUnfreezeEvent.Invoke();
}

} // namespace Infrastructure
