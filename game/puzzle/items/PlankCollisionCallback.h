/*
 * Declares a component that turns plank-to-socket collisions into a sound, using a checker
 * reference and a typed event filter built from it at Awake.
 */
#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "puzzle/physics/InteractEvents.h"
#include "puzzle/physics/PhysicalInteractChecker2D.h"

namespace Gameplay {

class Socket;

// Plays the hit sound when the plank strikes a (locked) socket.
class PlankCollisionCallback : public Engine::Behaviour {
public:
    Engine::Ref<PhysicalInteractEvents::PhysicalInteractChecker2D> _checker;

    PlankCollisionCallback() = default;
    PlankCollisionCallback(const PlankCollisionCallback& other)
        : Engine::Behaviour(other), _checker(other._checker) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSocketHit(Socket* socket);

    // Null until Awake, and still null after it without a checker; copies build their own.
    std::shared_ptr<PhysicalInteractEvents::InteractEvents<Socket>> _collisionCallback;
};

} // namespace Gameplay
