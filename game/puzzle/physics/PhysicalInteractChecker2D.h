#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Collider2D.h"
#include "Engine/Event.h"
#include "Engine/Physics2D.h"
#include "puzzle/physics/InteractType.h"

namespace PhysicalInteractEvents {

// Turns the physics contact callbacks of its object into events, filtered by _interactType.
class PhysicalInteractChecker2D : public Engine::Behaviour {
public:
    InteractType _interactType = InteractType::None;

    Engine::Event<const Engine::Collision2D&> OnCollisionEnteredEvent;
    Engine::Event<const Engine::Collision2D&> OnCollisionExitEvent;
    Engine::Event<Engine::Collider2D*> OnTriggerEnteredEvent;
    Engine::Event<Engine::Collider2D*> OnTriggerExitEvent;

    PhysicalInteractChecker2D() = default;
    // A copy relays for its own object: subscribers stay with the original.
    PhysicalInteractChecker2D(const PhysicalInteractChecker2D& other)
        : Engine::Behaviour(other), _interactType(other._interactType) {}

protected:
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnCollisionExit2D(const Engine::Collision2D& collision) override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
};

} // namespace PhysicalInteractEvents
