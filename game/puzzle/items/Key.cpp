/*
 * Waits for a plank to enter the key's trigger area, then sends the key view to the padlocked
 * socket. The socket is unlocked in the flight's completion callback, so this key leaves it
 * padlocked while moving.
 */
#include "puzzle/items/Key.h"

#include "Engine/Debug.h"
#include "puzzle/items/KeyView.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"

namespace Gameplay {

namespace {
using PlankHandler = Engine::Delegate<void(Plank*)>;
}

Key::Key(const Key& other)
    : Engine::Behaviour(other), _padlockedSocket(other._padlockedSocket), _keyView(other._keyView),
      _checker(other._checker) {}

void Key::Awake() {
    auto* checker = _checker.Get();
    if (!checker) {
        Engine::Debug::LogError("Key has no trigger area.", this);
        return;
    }
    _interactionWithPlank = std::make_shared<PhysicalInteractEvents::InteractEvents<Plank>>(checker);
    _interactionWithPlank->OnTargetTriggerEnteredEvent += PlankHandler(this, &Key::OpenPadlock);
}

void Key::OnDestroy() {
    Unsubscribe();
}

// Called from OpenPadlock and again from OnDestroy; the check covers an Awake that found no
// checker and created nothing.
void Key::Unsubscribe() {
    if (_interactionWithPlank)
        _interactionWithPlank->OnTargetTriggerEnteredEvent -= PlankHandler(this, &Key::OpenPadlock);
}

void Key::OpenPadlock(Plank*) {
    // Once only: later planks in the area do nothing.
    Unsubscribe();
    KeyView* view = _keyView.Get();
    Socket* socket = _padlockedSocket.Get();
    if (!view || !socket) return;
    // The socket is captured as a reference and checked again on arrival, because it may be
    // destroyed during the flight.
    view->MoveTo(socket->GetTransform(), [socket = Engine::Ref<Socket>(socket)] {
        Socket* padlocked = socket.Get();
        if (!padlocked) return;
        padlocked->_padlocked = false;
        padlocked->UnLock();
    });
}

} // namespace Gameplay
