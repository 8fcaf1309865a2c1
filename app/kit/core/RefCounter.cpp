/*
 * Keeps a list of owner names, one entry per hold, and runs the listeners only when that list
 * stops being empty or becomes empty again. Acquire and Release both change the list first, then
 * log, then raise, so a listener that queries the counter already sees the new state.
 */
#include "kit/core/RefCounter.h"

#include <algorithm>

#include "Engine/Debug.h"

namespace FelsorSDK::Utils {

void RefCounter::Log(const char* method, const std::string& owner) const {
    const auto held = std::count(references.begin(), references.end(), owner);
    Engine::Debug::Log(std::string("[") + method + "] Owner: " + owner +
                       ". Refs left: " + std::to_string(held));
}

// Last added first; a copy, so a listener may add or remove listeners.
void RefCounter::Raise() const {
    const std::vector<Engine::Action> actions = _actions;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
        if (*it) (*it)();
}

void RefCounter::Acquire(const std::string& owner) {
    // Read before the push, since the list is never empty after it. Holds taken by A, A, B raise
    // once, at the first A.
    const bool wasEmpty = IsEmpty();
    references.push_back(owner);
    Log("acquire", owner);
    if (wasEmpty) Raise();
}

// Drops one entry per call, so an owner that acquired twice has to release twice. An unknown owner
// changes nothing and raises nothing.
void RefCounter::Release(const std::string& owner) {
    auto it = std::find(references.begin(), references.end(), owner);
    if (it == references.end()) {
        Engine::Debug::LogError("[release] Owner " + owner + " not found.");
        return;
    }
    references.erase(it);
    Log("release", owner);
    if (IsEmpty()) Raise();
}

void RefCounter::Apply(const std::string& owner, bool acquire) {
    if (acquire)
        Acquire(owner);
    else
        Release(owner);
}

void RefCounter::AddListener(Engine::Action callback) {
    _actions.push_back(std::move(callback));
}

// Removes the first equal entry only; a callback added twice stays once. When called from inside a
// raise, it takes effect from the next one.
void RefCounter::RemoveListener(const Engine::Action& callback) {
    auto it = std::find(_actions.begin(), _actions.end(), callback);
    if (it != _actions.end()) _actions.erase(it);
}

void RefCounter::ResetReferences() {
    references.clear();
    Engine::Debug::Log("[reset] All references have been cleared.");
}

} // namespace FelsorSDK::Utils
