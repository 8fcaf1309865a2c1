/*
 * Derives a circuit's power from its sockets and re-derives it whenever one of them is filled or
 * emptied, then tells listeners through the two supply events.
 */
#include "puzzle/items/PowerSocket.h"

#include "puzzle/items/Socket.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;
}

void PowerSocket::Awake() {
    for (const auto& socket : _sockets) {
        if (Socket* s = socket.Get()) {
            s->OnSocketEmptied += Handler(this, &PowerSocket::CheckPowerSupply);
            s->OnSocketFilled += Handler(this, &PowerSocket::CheckPowerSupply);
        }
    }
}

// Sockets create their starting bolts in Awake, so the first check waits until Start to count
// them.
void PowerSocket::Start() {
    CheckPowerSupply();
}

void PowerSocket::OnDestroy() {
    for (const auto& socket : _sockets) {
        if (Socket* s = socket.Get()) {
            s->OnSocketEmptied -= Handler(this, &PowerSocket::CheckPowerSupply);
            s->OnSocketFilled -= Handler(this, &PowerSocket::CheckPowerSupply);
        }
    }
}

// Missing sockets are skipped, so an empty list counts as fully bolted and unpowered. With three
// sockets and two bolts, the third clears allBolted and the circuit is powered.
void PowerSocket::CheckPowerSupply() {
    bool allBolted = true;
    for (const auto& socket : _sockets)
        if (Socket* s = socket.Get(); s && !s->Bolted()) allBolted = false;
    _powerSupply = !allBolted;
    if (_powerSupply)
        OnStartPowerSupplied.Invoke();
    else
        OnStopPowerSupplied.Invoke();
}

} // namespace Gameplay
