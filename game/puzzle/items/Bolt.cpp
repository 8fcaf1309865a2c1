/*
 * Animates a bolt in and out of its socket, slides it between places and takes it off the board.
 * Unscrew and ScrewIn are mirror images that share the hat, the body and the drawing orders, so
 * each stops the other's sequence before starting its own. Awake records the resting rotation and
 * orders that ScrewIn later restores, and BoltHolder lists the bolt from Start until it is removed
 * or destroyed.
 */
#include "puzzle/items/Bolt.h"

#include "Engine/GameObject.h"
#include "puzzle/items/BoltHighlight.h"
#include "puzzle/items/BoltHolder.h"
#include "puzzle/items/Socket.h"
#include "puzzle/sound/SoundManager.h"

namespace Gameplay {

using Engine::Axis;
using Engine::Tween;
using Engine::Tweens;

// Copies the part references and animation settings. Running tweens, the defaults read in Awake
// and the screwed state are left out, so a copy starts with its own. A new setting has to be added
// to this list, or copies will lose it.
Bolt::Bolt(const Bolt& other)
    : Engine::Behaviour(other), _boltHighlight(other._boltHighlight), _hat(other._hat), _rod(other._rod),
      _body(other._body), _moveSpeed(other._moveSpeed),
      _unscrewTargetHatRotation(other._unscrewTargetHatRotation), _rotationDuration(other._rotationDuration),
      _unscrewHatScale(other._unscrewHatScale), _unscrewHatPosition(other._unscrewHatPosition),
      _unscrewBodyPosition(other._unscrewBodyPosition), _unscrewDuration(other._unscrewDuration),
      _ease(other._ease) {}

// Must run before the first animation, while the hat and rod still have their resting values.
void Bolt::Awake() {
    if (auto* hat = _hat.Get()) {
        _hatDefaultSortOrder = hat->GetSortingOrder();
        _defaultHatRotation = hat->GetTransform()->GetLocalRotation();
    }
    if (auto* rod = _rod.Get()) _rodDefaultSortOrder = rod->GetSortingOrder();
}

void Bolt::Start() {
    BoltHolder::Add(this);
    DisableHighlight();
}

// Remove may already have taken the bolt off the list, so BoltHolder::Remove has to cope with a
// second call.
void Bolt::OnDestroy() {
    BoltHolder::Remove(this);
}

void Bolt::StopSequences() {
    // Cut short without completing: the other animation's callback is lost.
    _screwUpSequence.Stop(false);
    _unscrewSequence.Stop(false);
}

void Bolt::SetSortOrders(int hat, int rod) {
    if (auto* h = _hat.Get()) h->SetSortingOrder(hat);
    if (auto* r = _rod.Get()) r->SetSortingOrder(rod);
}

// The hat turns first, then stretches while hat and body shift along Y. Without a hat the sequence
// is empty, but the orders and the event below still apply.
void Bolt::Unscrew(std::function<void()> callback) {
    StopSequences();
    SoundLogic::SoundManager::PlayOneShot(SoundLogic::AudioClipType::ScrewOut);
    Engine::Transform* hat = _hat ? _hat->GetTransform() : nullptr;
    Engine::Transform* body = _body.Get();
    Tween sequence = Tweens::NewSequence();
    if (hat) {
        sequence.Then(Tweens::RotateLocal(hat, Engine::Quaternion::Euler(_unscrewTargetHatRotation),
                                          _rotationDuration));
        sequence.Then(Tweens::ScaleAxis(hat, Axis::Y, _unscrewHatScale, _unscrewDuration).Curve(_ease));
        if (body)
            sequence.With(
                Tweens::MoveLocalAxis(body, Axis::Y, _unscrewBodyPosition, _unscrewDuration).Curve(_ease));
        sequence.With(
            Tweens::MoveLocalAxis(hat, Axis::Y, _unscrewHatPosition, _unscrewDuration).Curve(_ease));
    }
    sequence.BindTo(this);
    if (callback) sequence.WhenDone(std::move(callback));
    _unscrewSequence = sequence;
    // Raised at once, so the bolt draws above others at the default order while it moves. Counting
    // from the default rather than the current order keeps repeated calls from climbing.
    SetSortOrders(_hatDefaultSortOrder + 1, _rodDefaultSortOrder + 1);
    OnStartBoltProcess.Invoke();
}

// Undoes Unscrew in reverse, lowering first and turning last. The targets are fixed, so the parts
// must rest at scale 1 and local Y 0.
void Bolt::ScrewIn(std::function<void()> callback) {
    StopSequences();
    Engine::Transform* hat = _hat ? _hat->GetTransform() : nullptr;
    Engine::Transform* body = _body.Get();
    Tween sequence = Tweens::NewSequence();
    if (hat) {
        sequence.Then(Tweens::ScaleAxis(hat, Axis::Y, 1.0f, _unscrewDuration));
        if (body) sequence.With(Tweens::MoveLocalAxis(body, Axis::Y, 0.0f, _unscrewDuration));
        sequence.With(Tweens::MoveLocalAxis(hat, Axis::Y, 0.0f, _unscrewDuration));
        sequence.Then(Tweens::RotateLocal(hat, _defaultHatRotation, _rotationDuration));
    }
    sequence.BindTo(this);
    // The orders drop back when the bolt is fully in, not at the start, so it stays on top on its
    // way down. Listeners and the callback then see a finished bolt. If Unscrew cuts this short,
    // none of it runs.
    sequence.WhenDone([this, callback = std::move(callback)] {
        SetSortOrders(_hatDefaultSortOrder, _rodDefaultSortOrder);
        OnScrewInBolt.Invoke();
        if (callback) callback();
    });
    _screwUpSequence = sequence;
    OnStartBoltProcess.Invoke();
}

void Bolt::MoveTo(Engine::Vector3 position, std::function<void()> callback) {
    // A new destination replaces the slide under way; two slides at once would
    // leave the bolt wherever the older one ended.
    _move.Stop();
    // The setting is a speed and not a duration, so a longer slide takes longer.
    _move = Tweens::Move(GetTransform(), position, _moveSpeed).AtSpeed().BindTo(this);
    if (callback) _move.WhenDone(std::move(callback));
}

// Hides the bolt without destroying it. The socket is freed and the list updated before OnRemove,
// so listeners find the board without this bolt.
void Bolt::Remove() {
    if (Socket* socket = CurrentSocket.Get()) {
        socket->ToggleLock();
        socket->RemoveBolt();
    }
    if (auto* hat = _hat.Get()) hat->SetEnabled(false);
    if (auto* rod = _rod.Get()) rod->SetEnabled(false);
    BoltHolder::Remove(this);
    OnRemove.Invoke();
}

void Bolt::ToggleBolt() {
    if (auto* hat = _hat.Get()) Tweens::StopAllOf(hat->GetGameObject());
    if (auto* body = _body.Get()) Tweens::StopAllOf(body->GetGameObject());
    // True means the bolt is seated, so the toggle takes it out. The flag flips as soon as the
    // animation starts, and a second toggle midway therefore reverses it.
    if (_screwedUp)
        Unscrew();
    else
        ScrewIn();
    _screwedUp = !_screwedUp;
}

void Bolt::EnableHighlight() {
    if (auto* highlight = _boltHighlight.Get()) highlight->EnableHighlight();
}

void Bolt::DisableHighlight() {
    if (auto* highlight = _boltHighlight.Get()) highlight->DisableHighlight();
}

} // namespace Gameplay
