/*
 * Shows an arrow that bobs over a target, while the step itself completes without waiting for it.
 * OnStart clears the previous arrow and starts Spawn, which waits, creates the arrow and sets it
 * moving; Update keeps its rotation fixed. Clean undoes any stage of this, whether the spawn is
 * still waiting or the arrow is already up.
 */
#include "puzzle/tutorials/targets/ArrowTarget.h"

#include "Engine/Transform.h"

namespace Gameplay::Tutorials::Targets {

namespace {
constexpr float kAppearTime = 0.5f;
constexpr float kDisappearTime = 0.2f;
} // namespace

void ArrowTarget::OnStart() {
    TargetBase::OnStart();
    if (GetGameObject()->ActiveInHierarchy()) {
        Clean();
        _spawning = true;
        _spawnCor = StartCoroutine(Spawn(this));
    }
    // Outside the condition: an inactive object shows no arrow but still completes, so the
    // sequence is not held up.
    Complete();
}

Engine::Routine ArrowTarget::Spawn(ArrowTarget* self) {
    auto wait = std::make_shared<Engine::WaitForSeconds>(self->_showDelay);
    co_yield wait;
    self->_spawning = false;
    Engine::GameObject* prefab = self->_arrowPrefab.Get();
    if (!prefab) co_return;
    Engine::GameObject* arrow = Engine::Instantiate(prefab, self->GetTransform());
    self->_arrow = arrow;
    Engine::Transform* target = self->_targetTransform.Get();
    if (self->_setParent && target) arrow->GetTransform()->SetParent(target, true);
    Engine::Transform* at = arrow->GetTransform();
    at->SetLocalScale({0, 0, 0});
    Engine::Tweens::Scale(at, {1, 1, 1}, kAppearTime);
    const Engine::Vector3 base = target ? target->GetPosition() : self->GetTransform()->GetPosition();
    at->SetPosition(base + Engine::Vector3{0, self->_startHeight, 0});
    // The tween works on local coordinates, so the top is taken from the local y after placing. At
    // local y 2 with _moveHeight 1, the arrow swings between 2 and 3.
    const float top = at->GetLocalPosition().y + self->_moveHeight;
    self->_arrowTween = Engine::Tweens::MoveLocalAxis(at, Engine::Axis::Y, top, self->_moveDuration)
                            .Repeat(-1, Engine::LoopMode::BackAndForth);
}

void ArrowTarget::Update() {
    // Set again every frame in world terms, so a turning parent does not turn the arrow.
    if (Engine::GameObject* arrow = _arrow.Get())
        arrow->GetTransform()->SetRotation(Engine::Quaternion::Euler(_globalRotation));
}

void ArrowTarget::Clean() {
    if (_spawning) StopCoroutine(_spawnCor);
    _spawning = false;
    _spawnCor = Engine::Coroutine();
    Engine::GameObject* arrow = _arrow.Get();
    if (!arrow) return;
    // The appear and bob tweens must end first, or they would work against the shrink below.
    Engine::Tweens::StopAllOf(arrow->GetTransform());
    _arrowTween.Stop();
    Engine::Transform* at = arrow->GetTransform();
    at->SetParent(nullptr, true);
    // The closing tween needs its own reference, because _arrow is cleared before the shrink ends.
    Engine::Ref<Engine::GameObject> held(arrow);
    Engine::Tweens::Scale(at, {0, 0, 0}, kDisappearTime).WhenDone([held] {
        if (held != nullptr) Engine::Object::Destroy(held.Get());
    });
    _arrow = nullptr;
}

} // namespace Gameplay::Tutorials::Targets
