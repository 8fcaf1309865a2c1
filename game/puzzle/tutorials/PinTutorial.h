#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace Gameplay {
class Bolt;
class OutlineSprite;
class Socket;
} // namespace Gameplay

namespace TutorialLogic {

// The first move, taught once: the hand taps the bolt until it starts to move, then the free
// socket until a socket is tapped. Taps on the board work as always meanwhile.
class PinTutorial : public Engine::Behaviour {
public:
    // Template data.
    Engine::Ref<Gameplay::OutlineSprite> _boltOutline;
    Engine::Ref<Gameplay::Bolt> _bolt;
    Engine::Ref<Gameplay::OutlineSprite> _targetSocketOutline;
    Engine::Ref<Gameplay::Socket> _targetSocket;
    // A socket makes its bolt when it wakes; the tutorial takes that bolt when _bolt is unset.
    Engine::Ref<Gameplay::Socket> _boltSocket;

    void TutorialComplete();

    enum class Step { Idle, Waiting, PointingAtBolt, PointingAtSocket, Done };
    Step CurrentStep() const { return _step; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Flags {
        bool boltStarted = false;
        bool socketTapped = false;
    };
    static Engine::Routine TutorialRoutine(PinTutorial* self, std::shared_ptr<Flags> flags);
    void Unsubscribe();

    Step _step = Step::Idle;
    std::shared_ptr<Flags> _flags;
    Engine::Ref<Gameplay::Bolt> _watchedBolt;
};

} // namespace TutorialLogic
