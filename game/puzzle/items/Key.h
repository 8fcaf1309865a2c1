#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "puzzle/physics/InteractEvents.h"
#include "puzzle/physics/PhysicalInteractChecker2D.h"

namespace Gameplay {

class KeyView;
class Plank;
class Socket;

// Opens a padlocked socket once a plank body enters its area: the key flies there, the padlock
// comes off and the planks hinged on the socket swing free. It acts once.
class Key : public Engine::Behaviour {
public:
    // Template data.
    Engine::Ref<Socket> _padlockedSocket;
    Engine::Ref<KeyView> _keyView;
    Engine::Ref<PhysicalInteractEvents::PhysicalInteractChecker2D> _checker;

    Key() = default;
    Key(const Key& other);

    void OpenPadlock(Plank* plank);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    std::shared_ptr<PhysicalInteractEvents::InteractEvents<Plank>> _interactionWithPlank;
};

} // namespace Gameplay
