#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"

namespace Gameplay {

class Bolt;
class Socket;

// The move rule: one bolt in hand; pick a bolt up, put it into a free socket, or swap.
class SocketHolder : public Engine::Behaviour {
public:
    // Set while a booster waits for its target: socket taps are then the booster's.
    static inline bool BoosterProcessing = false;
    // After each bolt move into a socket.
    static inline Engine::Event<> BoltScrewedIn;

    void SetLevelStarted(bool started) { _levelStarted = started; }
    bool LevelStarted() const { return _levelStarted; }
    Bolt* CurrentBolt() const;

    // The handler of Socket::OnClickEvent.
    void TrySetOrGetBolt(Socket* socket);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RequestInterstitials();

    Engine::Ref<Bolt> _currentBolt;
    bool _levelStarted = false;
};

} // namespace Gameplay
