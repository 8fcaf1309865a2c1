/*
 * Runs a two-step first lesson as one coroutine: a hand and an outline point at a bolt until its
 * process starts, then at a socket until a socket is tapped. Awake clears the pointers and starts
 * the routine unless the lesson is already stored as done. Handlers and routine meet through the
 * shared Flags: a handler sets a flag, and the WaitUntil that reads it lets the routine go on.
 * Each flag is cleared before its handler is added, and Unsubscribe takes off whatever is still on
 * when the tutorial is destroyed.
 */
#include "puzzle/tutorials/PinTutorial.h"

#include "Engine/Camera.h"
#include "Engine/Debug.h"
#include "Engine/Event.h"
#include "Engine/Transform.h"
#include "flow/state/CameraProvider.h"
#include "flow/state/Statistics.h"
#include "kit/core/Helper.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/OutlineSprite.h"
#include "puzzle/items/Socket.h"
#include "puzzle/tutorials/HandUI.h"

namespace TutorialLogic {

namespace {
constexpr int kTapsPerLoop = 2;
// The tutorial's handlers are keyed by the tutorial, so one call takes them off again.
using BoltHandler = Engine::Delegate<void()>;
using SocketHandler = Engine::Delegate<void(Gameplay::Socket*)>;
constexpr float kStartDelay = 0.5f;

Engine::Vector3 OnScreen(Engine::Transform* transform) {
    Engine::Camera* camera = Common::Providers::CameraProvider::MainCamera();
    if (!camera) camera = Utils::Helper::Camera();
    const Engine::Vector3 world = transform->GetPosition();
    // With neither camera available the world position goes out unconverted.
    if (!camera) return world;
    // A point on the hand's overlay canvas: the depth in front of the camera means nothing there.
    Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    screen.z = 0;
    return screen;
}

void Stop(Gameplay::OutlineSprite* outline) {
    if (outline) outline->StopEmission();
}
void Play(Gameplay::OutlineSprite* outline) {
    if (outline) outline->PlayEmission();
}
} // namespace

void PinTutorial::Awake() {
    if (_bolt == nullptr && _boltSocket != nullptr) _bolt = _boltSocket->GetBolt();
    // These stops come before the completed check, so a player who has finished the tutorial is
    // left with neither hand nor outlines showing.
    Gameplay::Tutorials::HandUI::Stop();
    Stop(_boltOutline.Get());
    Stop(_targetSocketOutline.Get());
    if (Infrastructure::Statistics::TutorialCompleted()) return;
    // Shared with the routine and its handlers, so the wait conditions can read it without going
    // through the tutorial object.
    _flags = std::make_shared<Flags>();
    _step = Step::Waiting;
    StartCoroutine(TutorialRoutine(this, _flags));
}

void PinTutorial::OnDestroy() {
    Unsubscribe();
}

void PinTutorial::Unsubscribe() {
    const void* key = this;
    // _watchedBolt names the bolt the handler was added to. It is null before the first step, and
    // then only the socket event is left to clear.
    if (Gameplay::Bolt* bolt = _watchedBolt.Get()) bolt->OnStartBoltProcess.Remove(BoltHandler(key, [] {}));
    _watchedBolt = nullptr;
    Gameplay::Socket::OnClickEvent.Remove(SocketHandler(key, [](Gameplay::Socket*) {}));
}

// Sets the stored flag that Awake checks, so a later Awake starts no routine.
void PinTutorial::TutorialComplete() {
    Infrastructure::Statistics::SetTutorialCompleted(true);
}

Engine::Routine PinTutorial::TutorialRoutine(PinTutorial* self, std::shared_ptr<Flags> flags) {
    auto firstWait = Utils::Helper::GetWait(kStartDelay);
    co_yield firstWait;

    Gameplay::Bolt* bolt = self->_bolt.Get();
    if (!bolt) {
        // Without a bolt the step stays at Waiting and nothing is stored as completed.
        Engine::Debug::LogWarning("[PinTutorial] no bolt to point at", self);
        co_return;
    }
    self->_step = Step::PointingAtBolt;
    Stop(self->_targetSocketOutline.Get());
    Play(self->_boltOutline.Get());
    Gameplay::Tutorials::HandUI::TapAtTarget(OnScreen(bolt->GetTransform()), kTapsPerLoop);
    flags->boltStarted = false;
    self->_watchedBolt = bolt;
    // Removes itself: only the first start of the bolt's process counts.
    bolt->OnStartBoltProcess.Add(BoltHandler(static_cast<const void*>(self), [self, flags] {
        self->Unsubscribe();
        flags->boltStarted = true;
    }));
    auto boltStarted = std::make_shared<Engine::WaitUntil>([flags] { return flags->boltStarted; });
    co_yield boltStarted;

    self->_step = Step::PointingAtSocket;
    Gameplay::Tutorials::HandUI::Stop();
    Stop(self->_boltOutline.Get());
    Play(self->_targetSocketOutline.Get());
    // Without a target socket no hand is shown, but the step still waits for a tap.
    if (Gameplay::Socket* target = self->_targetSocket.Get())
        Gameplay::Tutorials::HandUI::TapAtTarget(OnScreen(target->GetTransform()), kTapsPerLoop);
    // Listening starts only here, so socket taps made during the bolt step do not count.
    flags->socketTapped = false;
    // Any socket ends the step, the one the bolt came from too.
    Gameplay::Socket::OnClickEvent.Add(
        SocketHandler(static_cast<const void*>(self), [self, flags](Gameplay::Socket*) {
            self->Unsubscribe();
            flags->socketTapped = true;
        }));
    auto socketTapped = std::make_shared<Engine::WaitUntil>([flags] { return flags->socketTapped; });
    co_yield socketTapped;

    Gameplay::Tutorials::HandUI::Stop();
    Stop(self->_targetSocketOutline.Get());
    self->TutorialComplete();
    self->_step = Step::Done;
}

} // namespace TutorialLogic
