/*
 * Runs a plank from start-up to removal. It begins frozen, becomes a dynamic body a few frames
 * later, and then leaves either by going out of view, which raises OnDropFromScreen, or by
 * dissolving, which raises OnDissolvePlank and destroys it. A connected chain postpones the drop
 * until its links are gone from view.
 */
#include "puzzle/items/Plank.h"

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "puzzle/items/Chain.h"
#include "puzzle/items/PlankDissolver.h"
#include "puzzle/items/PlankHole.h"
#include "puzzle/items/PlankOutline.h"

namespace Gameplay {

namespace {
// OnClickEvent is static and outlives any single plank, so its listeners are cleared on the static
// reset. The comma expression just gives the constant a value.
const bool kResetRegistered = (Engine::RegisterStaticReset([] { Plank::OnClickEvent.Clear(); }), true);
const auto kThreeFrames = std::make_shared<const Engine::WaitForFrames>(3);
} // namespace

Plank::Plank(const Plank& other)
    : Engine::Behaviour(other), _rigidbody2D(other._rigidbody2D), _spriteRenderer(other._spriteRenderer),
      _plankDissolver(other._plankDissolver), _plankOutline(other._plankOutline),
      _colliders2D(other._colliders2D), _holeAdditor(other._holeAdditor) {}

PlankOutline* Plank::GetPlankOutline() const {
    return _plankOutline.Get();
}

void Plank::Awake() {
    if (auto* body = _rigidbody2D.Get()) {
        // Kinematic and frozen, so that gravity cannot move the plank before FreeAfterStartUp
        // releases it.
        body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        body->SetConstraints(Engine::RigidbodyConstraints2D::FreezeAll);
    }
}

void Plank::Start() {
    StartCoroutine(FreeAfterStartUp(this));
}

Engine::Routine Plank::FreeAfterStartUp(Plank* self) {
    co_yield kThreeFrames;
    if (auto* body = self->_rigidbody2D.Get()) {
        body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
        body->SetConstraints(Engine::RigidbodyConstraints2D::None);
    }
}

void Plank::OnBecameVisible() {
    _isVisible = true;
}

void Plank::OnBecameInvisible() {
    _isVisible = false;
    // A chained plank out of view is not dropped yet; the chain's OnDrop calls DropFromScreen
    // later.
    if (!_connectedChain) DropFromScreen();
}

void Plank::DropFromScreen() {
    // The chain may drop while this plank is still in view; the drop then waits for
    // OnBecameInvisible.
    if (_isVisible) return;
    if (Chain* chain = _connectedChain.Get()) {
        chain->OnDrop -= Engine::Delegate<void()>(this, &Plank::DropFromScreen);
        _connectedChain = nullptr;
    }
    _droppedFromScreen = true;
    OnDropFromScreen.Invoke(this);
}

void Plank::ConnectByChain(Chain* chain) {
    if (!chain) return;
    _connectedChain = chain;
    chain->OnDrop += Engine::Delegate<void()>(this, &Plank::DropFromScreen);
}

Chain* Plank::ConnectedChain() const {
    return _connectedChain.Get();
}

void Plank::OnClick() {
    OnClickEvent.Invoke(this);
}

void Plank::DissolvePlank() {
    // Held by reference and checked again, because the plank may be destroyed before the dissolve
    // ends.
    auto finish = [self = Engine::Ref<Plank>(this)] {
        Plank* plank = self.Get();
        if (!plank) return;
        plank->OnDissolvePlank.Invoke(plank);
        Engine::Object::Destroy(plank->GetGameObject());
    };
    if (auto* dissolver = _plankDissolver.Get())
        dissolver->PlayDissolve(finish);
    else
        finish();
}

void Plank::AddHole(Engine::Vector3 position) {
    PlankHole* hole = _holeAdditor.AddHole();
    if (!hole) return;
    hole->AddPlank(this);
    hole->GetTransform()->SetPosition(position);
    // The hole already stands at its world position; parenting keeps it there.
    hole->GetTransform()->SetParent(GetTransform(), true);
}

void Plank::SetPlankSprite(const std::string& sprite) {
    if (auto* renderer = _spriteRenderer.Get()) renderer->SetSpriteName(sprite);
}

std::vector<PlankHole*> Plank::GetAllHoles() const {
    return GetComponentsInChildren<PlankHole>(true);
}

} // namespace Gameplay
