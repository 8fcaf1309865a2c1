#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "flow/state/RewardResult.h"

namespace Gameplay {

class Socket;
class SocketClickZone;

// Keeps a socket closed until it is bought open with tickets, a rewarded video or coins.
class RewardLock : public Engine::Behaviour {
public:
    Engine::Event<> OnRewardUnlock;

    // Template data.
    Engine::Ref<Socket> _socket;
    Engine::Ref<SocketClickZone> _clickZone;

    RewardLock() = default;
    RewardLock(const RewardLock& other)
        : Engine::Behaviour(other), _socket(other._socket), _clickZone(other._clickZone) {}

    // A tap on this socket's zone opens the offer (coins only in a coins-only economy).
    void TryUnlockSocketByOffer(SocketClickZone* zone);
    // Any result but Failure opens the socket for good.
    void TryUnlockSocket(UI::RewardResult result);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Gameplay
