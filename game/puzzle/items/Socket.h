#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Collider2D.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "puzzle/physics/InteractEvents.h"
#include "puzzle/physics/PhysicalInteractChecker2D.h"

namespace Gameplay {

class Bolt;
class MyJoint;
class Plank;
class PlankHole;
class SocketClickZone;

// A hole in the board that holds one bolt and hinges every plank whose hole lies over it.
// Locked (bolt or padlock): hinges on, collider solid. Unlocked: hinges off, collider a trigger.
class Socket : public Engine::Behaviour {
public:
    static inline Engine::Event<Socket*> OnClickEvent;
    Engine::Event<> OnSocketFilled;
    Engine::Event<> OnSocketEmptied;

    // Template data.
    Engine::Ref<PhysicalInteractEvents::PhysicalInteractChecker2D> _checker;
    Engine::Ref<Engine::Collider2D> _collider2D;
    Engine::Ref<SocketClickZone> _clickZone;
    Engine::Ref<MyJoint> _myJoint;
    bool _padlocked = false;
    bool _rotate = false;
    float _rotateSpeed = 10.0f;
    bool _rewardLock = false;
    Engine::Ref<Bolt> _boltPrefab;
    bool _haveBolt = false;

    Socket() = default;
    // Copies the template data only; the copy builds its own bolt, relays and hinges.
    Socket(const Socket& other);

    Bolt* GetBolt() const;
    bool Bolted() const { return GetBolt() != nullptr; }
    // A plank body without a hole covers it, it holds a bolt, or a reward lock is on it.
    bool IsObstructed() const;
    bool IsLocked() const { return _isLocked; }
    // Every plank body over the socket has a hole here (true for none).
    bool AllHolesWithPlank() const;

    void TryAddPlank(PlankHole* hole);
    void RemovePlank(PlankHole* hole);
    void TryAddFrame(Plank* plank);
    void RemoveFrame(Plank* plank);

    void Lock();
    void UnLock();
    void ToggleLock();

    void OnClick(SocketClickZone* zone);
    void SetBolt(Bolt* bolt);
    void RemoveBolt();
    void OpenPadlock();
    void RewardUnlock();

    // For tests and tools: the hinge made for a plank, if any.
    MyJoint* JointFor(const Plank* plank) const;
    int JointCount() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Engine::Routine SettleLockState(Socket* self);
    void SetColliderSolid(bool solid);
    // Drops entries whose plank is gone; their hinge objects go too.
    void Prune();

    Engine::Ref<Bolt> _bolt;
    std::vector<std::pair<Engine::Ref<Plank>, Engine::Ref<MyJoint>>> _jointsMap;
    bool _isLocked = false;
    std::vector<Engine::Ref<Plank>> _planks;
    std::shared_ptr<PhysicalInteractEvents::InteractEvents<PlankHole>> _interactionWithPlank;
    std::shared_ptr<PhysicalInteractEvents::InteractEvents<Plank>> _interactionWithFrames;
};

} // namespace Gameplay
