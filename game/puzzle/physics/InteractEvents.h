/*
 * Adapts an untyped contact relay to listeners that care about one component type. The constructor
 * hooks four handlers to the relay; each passes its contact and the matching event to
 * CheckInteraction, which reduces it to a game object for Raise. Raise looks for a T there and
 * invokes the event only if it finds one. The destructor unhooks the handlers again.
 */
#pragma once

#include "Engine/Collider2D.h"
#include "Engine/Component.h"
#include "Engine/Event.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/Physics2D.h"
#include "puzzle/physics/PhysicalInteractChecker2D.h"

namespace PhysicalInteractEvents {

// Typed view of a relay: raises its events with the T found on the other object.
template <class T> class InteractEvents {
public:
    Engine::Event<T*> OnTargetCollisionEnteredEvent;
    Engine::Event<T*> OnTargetCollisionExitEvent;
    Engine::Event<T*> OnTargetTriggerEnteredEvent;
    Engine::Event<T*> OnTargetTriggerExitEvent;

    // A null checker is accepted and leaves an adapter that hears nothing by itself; the public
    // Check methods still work when called directly.
    explicit InteractEvents(PhysicalInteractChecker2D* checker) : _checker(checker) {
        if (!checker) return;
        checker->OnCollisionEnteredEvent += Handler2D(this, &InteractEvents::CheckTargetCollisionEntered);
        checker->OnCollisionExitEvent += Handler2D(this, &InteractEvents::CheckTargetCollisionExit);
        checker->OnTriggerEnteredEvent += TriggerHandler(this, &InteractEvents::CheckTargetTriggerEntered);
        checker->OnTriggerExitEvent += TriggerHandler(this, &InteractEvents::CheckTargetTriggerExit);
    }
    // The relay keeps handlers bound to this adapter, so they go when it does.
    ~InteractEvents() {
        // The relay may be gone before the adapter, and then there is nothing to unhook. Otherwise
        // each removal must name the same event and method as its addition in the constructor, or
        // the relay would keep a delegate to a dead object.
        auto* checker = _checker.Get();
        if (!checker) return;
        checker->OnCollisionEnteredEvent -= Handler2D(this, &InteractEvents::CheckTargetCollisionEntered);
        checker->OnCollisionExitEvent -= Handler2D(this, &InteractEvents::CheckTargetCollisionExit);
        checker->OnTriggerEnteredEvent -= TriggerHandler(this, &InteractEvents::CheckTargetTriggerEntered);
        checker->OnTriggerExitEvent -= TriggerHandler(this, &InteractEvents::CheckTargetTriggerExit);
    }
    // The relay's delegates hold this object's address, so it must stay in place; with copying
    // deleted and no move declared, it can't be moved either.
    InteractEvents(const InteractEvents&) = delete;
    InteractEvents& operator=(const InteractEvents&) = delete;

    void CheckTargetCollisionEntered(const Engine::Collision2D& collision) {
        CheckInteraction(collision, OnTargetCollisionEnteredEvent);
    }
    void CheckTargetCollisionExit(const Engine::Collision2D& collision) {
        CheckInteraction(collision, OnTargetCollisionExitEvent);
    }
    void CheckTargetTriggerEntered(Engine::Collider2D* other) {
        CheckInteraction(other, OnTargetTriggerEnteredEvent);
    }
    void CheckTargetTriggerExit(Engine::Collider2D* other) {
        CheckInteraction(other, OnTargetTriggerExitEvent);
    }

    void CheckInteraction(const Engine::Collision2D& collision, const Engine::Event<T*>& onInteract) {
        Raise(collision.gameObject, onInteract);
    }
    // A null component becomes a null object, which Raise ignores.
    void CheckInteraction(const Engine::Component* other, const Engine::Event<T*>& onInteract) {
        Raise(other ? other->GetGameObject() : nullptr, onInteract);
    }
    void CheckInteraction(const Engine::GameObject* other, const Engine::Event<T*>& onInteract) {
        Raise(other, onInteract);
    }

private:
    using Handler2D = Engine::Delegate<void(const Engine::Collision2D&)>;
    using TriggerHandler = Engine::Delegate<void(Engine::Collider2D*)>;

    static void Raise(const Engine::GameObject* other, const Engine::Event<T*>& onInteract) {
        if (Engine::IsMissing(other)) return;
        // Contacts with objects that carry no T are dropped silently, so listeners never receive
        // null from here.
        if (T* target = other->GetComponent<T>(); target && !onInteract.Empty()) onInteract.Invoke(target);
    }

    // Refers to the relay without owning it.
    Engine::Ref<PhysicalInteractChecker2D> _checker;
};

} // namespace PhysicalInteractEvents
