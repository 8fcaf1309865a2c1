/*
 * Plays a hit sound for each collision-enter event that the checker reports against a socket. The
 * filter object is created in Awake when a checker exists, and OnDestroy removes the handler from
 * it.
 */
#include "puzzle/items/PlankCollisionCallback.h"

#include "puzzle/items/Socket.h"
#include "puzzle/sound/SoundManager.h"

namespace Gameplay {

namespace {
using SocketHandler = Engine::Delegate<void(Socket*)>;
}

void PlankCollisionCallback::Awake() {
    auto* checker = _checker.Get();
    if (!checker) return;
    _collisionCallback = std::make_shared<PhysicalInteractEvents::InteractEvents<Socket>>(checker);
    _collisionCallback->OnTargetCollisionEnteredEvent +=
        SocketHandler(this, &PlankCollisionCallback::OnSocketHit);
}

void PlankCollisionCallback::OnDestroy() {
    if (_collisionCallback)
        _collisionCallback->OnTargetCollisionEnteredEvent -=
            SocketHandler(this, &PlankCollisionCallback::OnSocketHit);
}

// The socket is ignored: each hit requests the same sound.
void PlankCollisionCallback::OnSocketHit(Socket*) {
    SoundLogic::SoundManager::PlayOneShot(SoundLogic::AudioClipType::PlankHit);
}

} // namespace Gameplay
