/*
 * Passes the engine's four contact callbacks on as events, each one only if its bit is set in
 * _interactType and somebody listens. The contact data goes through unchanged.
 */
#include "puzzle/physics/PhysicalInteractChecker2D.h"

namespace PhysicalInteractEvents {

void PhysicalInteractChecker2D::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    // With _interactType 5, which is CollisionEnter 1 plus TriggerEnter 4, 5 & 1 is non-zero and
    // this contact passes, while an exit gives 5 & 2 = 0 and is dropped.
    if (HasFlag(_interactType, InteractType::CollisionEnter) && !OnCollisionEnteredEvent.Empty())
        OnCollisionEnteredEvent.Invoke(collision);
}

void PhysicalInteractChecker2D::OnCollisionExit2D(const Engine::Collision2D& collision) {
    if (HasFlag(_interactType, InteractType::CollisionExit) && !OnCollisionExitEvent.Empty())
        OnCollisionExitEvent.Invoke(collision);
}

void PhysicalInteractChecker2D::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (HasFlag(_interactType, InteractType::TriggerEnter) && !OnTriggerEnteredEvent.Empty())
        OnTriggerEnteredEvent.Invoke(other);
}

void PhysicalInteractChecker2D::OnTriggerExit2D(Engine::Collider2D* other) {
    if (HasFlag(_interactType, InteractType::TriggerExit) && !OnTriggerExitEvent.Empty())
        OnTriggerExitEvent.Invoke(other);
}

} // namespace PhysicalInteractEvents
