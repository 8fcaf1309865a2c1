/*
 * Tracks the planks over a socket and joins them to it with hinges that hold while it is locked.
 * One trigger area feeds two lists: holes passing over it create entries in _jointsMap, while
 * plank bodies are recorded in _planks, and comparing the two shows whether a body blocks the
 * socket. Bolts and lock state are separate: SetBolt and RemoveBolt only record the bolt and raise
 * events, while Lock and UnLock switch the hinges and the collider.
 */
#include "puzzle/items/Socket.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Physics2D.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/MyJoint.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/PlankHole.h"
#include "puzzle/items/SocketClickZone.h"

namespace Gameplay {

namespace {
// The click event is static and outlives any single socket, so its handlers are cleared on a
// static reset. The bool exists only to run the registration during static initialisation.
const bool kResetRegistered = (Engine::RegisterStaticReset([] { Socket::OnClickEvent.Clear(); }), true);

// One wait object for every socket's start-up.
const std::shared_ptr<const Engine::WaitForFixedUpdate>& NextFixedStep() {
    static const auto wait = std::make_shared<const Engine::WaitForFixedUpdate>();
    return wait;
}

using HoleHandler = Engine::Delegate<void(PlankHole*)>;
using FrameHandler = Engine::Delegate<void(Plank*)>;
using ZoneHandler = Engine::Delegate<void(SocketClickZone*)>;
} // namespace

Socket::Socket(const Socket& other)
    : Engine::Behaviour(other), _checker(other._checker), _collider2D(other._collider2D),
      _clickZone(other._clickZone), _myJoint(other._myJoint), _padlocked(other._padlocked),
      _rotate(other._rotate), _rotateSpeed(other._rotateSpeed), _rewardLock(other._rewardLock),
      _boltPrefab(other._boltPrefab), _haveBolt(other._haveBolt) {}

Bolt* Socket::GetBolt() const {
    return _bolt.Get();
}

void Socket::Awake() {
    if (_haveBolt) {
        if (Bolt* prefab = _boltPrefab.Get())
            _bolt = Engine::Instantiate(prefab, GetTransform());
        else
            Engine::Debug::LogError("Socket starts with a bolt but has no bolt template.", this);
    }
    if (auto* checker = _checker.Get()) {
        _interactionWithPlank = std::make_shared<PhysicalInteractEvents::InteractEvents<PlankHole>>(checker);
        _interactionWithPlank->OnTargetTriggerEnteredEvent += HoleHandler(this, &Socket::TryAddPlank);
        _interactionWithPlank->OnTargetTriggerExitEvent += HoleHandler(this, &Socket::RemovePlank);
        _interactionWithFrames = std::make_shared<PhysicalInteractEvents::InteractEvents<Plank>>(checker);
        _interactionWithFrames->OnTargetTriggerEnteredEvent += FrameHandler(this, &Socket::TryAddFrame);
        _interactionWithFrames->OnTargetTriggerExitEvent += FrameHandler(this, &Socket::RemoveFrame);
    } else {
        Engine::Debug::LogError("Socket has no trigger area.", this);
    }
    // The collider stays a trigger until SettleLockState runs, so it does not push planks already
    // lying over the socket.
    SetColliderSolid(false);
    SocketClickZone::OnClickEvent += ZoneHandler(this, &Socket::OnClick);
}

void Socket::Start() {
    StartCoroutine(SettleLockState(this));
}

void Socket::OnDestroy() {
    // The relays exist only if Awake found a trigger area.
    if (_interactionWithPlank) {
        _interactionWithPlank->OnTargetTriggerEnteredEvent -= HoleHandler(this, &Socket::TryAddPlank);
        _interactionWithPlank->OnTargetTriggerExitEvent -= HoleHandler(this, &Socket::RemovePlank);
    }
    if (_interactionWithFrames) {
        _interactionWithFrames->OnTargetTriggerEnteredEvent -= FrameHandler(this, &Socket::TryAddFrame);
        _interactionWithFrames->OnTargetTriggerExitEvent -= FrameHandler(this, &Socket::RemoveFrame);
    }
    SocketClickZone::OnClickEvent -= ZoneHandler(this, &Socket::OnClick);
}

// Waits two fixed steps, during which planks already over the socket can be reported and exempted
// from collision, before making the collider solid. A bolt takes precedence over a padlock, and a
// padlock over a reward lock. A reward lock alone sets only the flag: the collider stays a trigger
// and hinges stay off.
Engine::Routine Socket::SettleLockState(Socket* self) {
    co_yield NextFixedStep();
    co_yield NextFixedStep();
    if (Bolt* bolt = self->_bolt.Get()) {
        self->SetColliderSolid(true);
        self->_isLocked = true;
        bolt->CurrentSocket = self;
    } else if (self->_padlocked) {
        self->SetColliderSolid(true);
        self->_isLocked = true;
    } else if (self->_rewardLock) {
        self->_isLocked = true;
    }
}

void Socket::SetColliderSolid(bool solid) {
    if (auto* collider = _collider2D.Get()) collider->SetIsTrigger(!solid);
}

// Hinges are created under the socket's transform, not the plank's, so they survive a destroyed
// plank and have to be destroyed here. Lock relies on this pass, since it dereferences the plank
// of each remaining entry.
void Socket::Prune() {
    for (auto it = _jointsMap.begin(); it != _jointsMap.end();) {
        if (it->first == nullptr) {
            if (MyJoint* joint = it->second.Get()) Engine::Object::Destroy(joint->GetGameObject());
            it = _jointsMap.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(_planks, [](const Engine::Ref<Plank>& p) { return p == nullptr; });
}

void Socket::TryAddPlank(PlankHole* hole) {
    Plank* plank = hole ? hole->GetPlank() : nullptr;
    if (!plank) return;
    Prune();
    // One hinge per plank: a second hole of the same plank, or a repeated enter event, adds
    // nothing.
    if (JointFor(plank)) return;
    // A hinged plank overlaps the socket's collider, and without this exemption the two would push
    // each other apart once the collider turns solid.
    for (const auto& collider : plank->Colliders2D())
        if (collider && _collider2D)
            Engine::Physics2D::IgnoreCollision(collider.Get(), _collider2D.Get(), true);
    MyJoint* prefab = _myJoint.Get();
    if (!prefab) {
        Engine::Debug::LogError("Socket has no joint template.", this);
        return;
    }
    MyJoint* joint = Engine::Instantiate(prefab, GetTransform());
    if (!joint) return;
    joint->Enable(plank->GetRigidbody2D());
    if (_rotate) {
        if (auto* hinge = joint->Joint()) {
            Engine::JointMotor2D motor = hinge->GetMotor();
            motor.motorSpeed = _rotateSpeed;
            hinge->SetMotor(motor);
            hinge->SetUseMotor(true);
        }
    }
    _jointsMap.emplace_back(plank, joint);
    // Tests the bolt and padlock rather than _isLocked, which is still false while SettleLockState
    // waits; a starting bolt therefore holds its planks from the first contact.
    if (!_bolt && !_padlocked) joint->Disable();
}

void Socket::RemovePlank(PlankHole* hole) {
    Plank* plank = hole ? hole->GetPlank() : nullptr;
    if (!plank) return;
    // Gives back the collision that TryAddPlank switched off, so a plank that has left can hit the
    // bolted socket again.
    for (const auto& collider : plank->Colliders2D())
        if (collider && _collider2D)
            Engine::Physics2D::IgnoreCollision(collider.Get(), _collider2D.Get(), false);
    for (auto it = _jointsMap.begin(); it != _jointsMap.end(); ++it) {
        if (it->first != plank) continue;
        if (MyJoint* joint = it->second.Get()) {
            joint->Disable();
            Engine::Object::Destroy(joint->GetGameObject());
        }
        _jointsMap.erase(it);
        // The erase invalidates the iterator, and TryAddPlank keeps one entry per plank, so the
        // search ends here.
        break;
    }
}

void Socket::TryAddFrame(Plank* plank) {
    if (!plank) return;
    if (std::find(_planks.begin(), _planks.end(), plank) == _planks.end()) _planks.emplace_back(plank);
}

void Socket::RemoveFrame(Plank* plank) {
    std::erase_if(_planks, [plank](const Engine::Ref<Plank>& p) { return p == plank; });
}

// Two planks over the socket with only one hinged means the other covers it with solid wood,
// giving false. Being const, it skips destroyed planks instead of pruning them.
bool Socket::AllHolesWithPlank() const {
    for (const auto& plank : _planks) {
        if (plank == nullptr) continue;
        if (!JointFor(plank.Get())) return false;
    }
    return true;
}

bool Socket::IsObstructed() const {
    return !AllHolesWithPlank() || Bolted() || _rewardLock;
}

// Connects each hinge to its plank's body again, then makes the collider solid; pruning comes
// first so that no entry has a dead plank.
void Socket::Lock() {
    Prune();
    for (auto& [plank, joint] : _jointsMap)
        if (joint) joint->Enable(plank->GetRigidbody2D());
    SetColliderSolid(true);
    _isLocked = true;
}

void Socket::UnLock() {
    Prune();
    for (auto& [plank, joint] : _jointsMap)
        if (joint) joint->Disable();
    SetColliderSolid(false);
    _isLocked = false;
}

void Socket::ToggleLock() {
    if (_isLocked)
        UnLock();
    else
        Lock();
}

void Socket::OnClick(SocketClickZone* zone) {
    // The zone event is shared by all sockets, so each compares the sender with its own zone
    // before passing the click on.
    if (zone && _clickZone == zone) OnClickEvent.Invoke(this);
}

void Socket::SetBolt(Bolt* bolt) {
    if (!bolt) return;
    // The old socket is emptied before this one is filled. If both belong to one circuit, it is
    // checked twice: first with the bolt in neither socket, then with it here.
    if (Socket* previous = bolt->CurrentSocket.Get()) previous->RemoveBolt();
    bolt->CurrentSocket = this;
    _bolt = bolt;
    OnSocketFilled.Invoke();
}

// The reference is cleared before the event because PowerSocket reads Bolted in its handler.
// Hinges and collider stay as they are until UnLock is called.
void Socket::RemoveBolt() {
    _bolt = nullptr;
    OnSocketEmptied.Invoke();
}

void Socket::OpenPadlock() {
    _padlocked = false;
    UnLock();
}

void Socket::RewardUnlock() {
    _rewardLock = false;
    UnLock();
}

MyJoint* Socket::JointFor(const Plank* plank) const {
    // The extra test on plank keeps a null argument from matching an entry whose plank was
    // destroyed.
    for (const auto& [p, joint] : _jointsMap)
        if (p.Get() == plank && plank) return joint.Get();
    return nullptr;
}

// Counts without pruning, so entries of destroyed planks are left out.
int Socket::JointCount() const {
    int count = 0;
    for (const auto& [p, joint] : _jointsMap)
        if (p != nullptr) ++count;
    return count;
}

} // namespace Gameplay
