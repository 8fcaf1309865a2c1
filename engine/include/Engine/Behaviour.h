#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "Engine/Component.h"
#include "Engine/Routine.h"

namespace Engine {

namespace detail {
class Runtime;
struct BehaviourMessages;
} // namespace detail

class Collider2D;
struct Collision2D;

// A component with an enabled flag and lifecycle callbacks.
//
// Per object: Awake and OnEnable when it becomes active (inside AddComponent or
// Instantiate), Start before its first FixedUpdate or Update, OnDisable before
// OnDestroy. A whole batch (a scene build, an Instantiate) wakes and enables
// before any member starts. The frame's order is documented on Application.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    Behaviour* AsBehaviour() final { return this; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Grows with every change of any behaviour's enabled flag, so a cache of what is enabled can
    // tell it is current.
    static uint64_t EnabledVersion();
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step now, on this object. Fails (logged, empty
    // handle) when the object is inactive. Routines stop with the object's
    // deactivation and destruction, not with SetEnabled(false).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Routine& routine);
    void StopCoroutine(const Coroutine& running);
    void StopAllCoroutines();

    // Calls a method registered with DefineMethod after `delay` seconds of game time.
    void Invoke(const std::string& methodName, float delay);
    void InvokeRepeating(const std::string& methodName, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking(const std::string& methodName) const;
    bool IsInvoking() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults note that they do nothing, so the frame stops calling them; an override
    // need not (and should not) call them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationQuit() {}
    // Physics 2D contacts of a collider on this object or attached to a body on it,
    // delivered after the physics step (also to disabled behaviours); see Physics2D.h.
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    // A SpriteRenderer on this object came into, or left, the main camera's view.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Makes a method callable by name through Invoke.
    void DefineMethod(const std::string& name, std::function<void()> method);

private:
    // The engine's own bookkeeping of what takes part in per-frame work: runs just before OnEnable
    // and just after OnDisable, whatever an override of those does.
    virtual void EnabledChanged(bool enabled) {}

    friend class detail::Runtime;
    friend struct BehaviourAccess;
    friend struct detail::BehaviourMessages;
    bool _enabled = true;
    // Runtime bookkeeping.
    bool _awoken = false;
    bool _enabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    int _slot = -1; // index in the runtime's behaviour list
    enum : uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4 };
    uint8_t _defaults = 0; // which of the per-frame callbacks turned out not overridden
    std::unordered_map<std::string, std::function<void()>> _methods;
};

} // namespace Engine
