#pragma once

#include <string>
#include <vector>

#include "Engine/Event.h"
#include "Engine/ScriptableObject.h"

namespace FelsorSDK::Utils {

// Named holds on a shared condition: listeners hear the first hold taken and the last released.
// Main thread only.
class RefCounter {
public:
    bool NotEmpty() const { return !references.empty(); }
    bool IsEmpty() const { return references.empty(); }
    const std::vector<std::string>& References() const { return references; }

    void Acquire(const std::string& owner);
    void Release(const std::string& owner);
    void Apply(const std::string& owner, bool acquire);
    void AddListener(Engine::Action callback);
    void RemoveListener(const Engine::Action& callback);
    // Forgets every hold without telling the listeners.
    void ResetReferences();

private:
    void Log(const char* method, const std::string& owner) const;
    void Raise() const;

    std::vector<std::string> references;
    std::vector<Engine::Action> _actions;
};

// One counter in an asset, so the objects that name the same asset share it. The counter is
// never stored: each load starts with no holds and no listeners.
class RefCounterProvider : public Engine::ScriptableObject {
public:
    RefCounter counter;

    bool NotEmpty() const { return counter.NotEmpty(); }
    bool IsEmpty() const { return counter.IsEmpty(); }
    void Apply(const std::string& owner, bool acquire) { counter.Apply(owner, acquire); }
    void AddListener(Engine::Action callback) { counter.AddListener(std::move(callback)); }
    void RemoveListener(const Engine::Action& callback) { counter.RemoveListener(callback); }
    void Acquire(const std::string& owner) { counter.Acquire(owner); }
    void Release(const std::string& owner) { counter.Release(owner); }
    void ResetReferences() { counter.ResetReferences(); }
};

} // namespace FelsorSDK::Utils
