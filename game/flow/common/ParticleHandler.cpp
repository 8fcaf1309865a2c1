/*
 * Plays an effect at the bottom of the screen each time the plank release event fires. The handler
 * subscribes in Awake, takes an effect from its pool, moves it to the edge point computed from the
 * plank's position, and plays it. The pool grows when no effect is idle and does not shrink until
 * it is destroyed.
 */
#include "flow/common/ParticleHandler.h"

#include "Engine/GameObject.h"
#include "Engine/Transform.h"
#include "kit/core/Helper.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/items/Plank.h"

namespace Infrastructure {

namespace {
using Handler = Engine::Delegate<void(Gameplay::Plank*)>;
} // namespace

Engine::Vector3 ScreenEdgePosition::GetDownEdgePosition(Engine::Vector3 worldPosition) {
    Engine::Camera* camera = Utils::Helper::Camera();
    if (!camera) return {};
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    return camera->ViewportToWorldPoint({viewport.x, 0, 0});
}

Engine::ParticleSystem* ParticlesPool::GetParticle() {
    for (auto& particle : _particles) {
        Engine::ParticleSystem* effect = particle.Get();
        // An inactive object marks an idle effect. Activating it here also reserves it, so a
        // second call in the same frame gets another one.
        if (effect && !effect->GetGameObject()->ActiveSelf()) {
            effect->GetGameObject()->SetActive(true);
            return effect;
        }
    }
    Engine::ParticleSystem* prefab = _particlePrefab.Get();
    if (!prefab) return nullptr;
    Engine::ParticleSystem* effect = Engine::Instantiate(prefab, GetTransform());
    if (!effect) return nullptr;
    // A template kept inactive gives an inactive copy.
    effect->GetGameObject()->SetActive(true);
    _particles.emplace_back(effect);
    return effect;
}

void ParticlesPool::OnDestroy() {
    _particles.clear();
}

void ParticleHandler::Awake() {
    Gameplay::PlankHolder::OnPlankReleasedByDrop += Handler(this, &ParticleHandler::OnPlankReleased);
}

void ParticleHandler::OnDestroy() {
    // The delegate names the same object and method as in Awake, which is what lets the removal
    // find it.
    Gameplay::PlankHolder::OnPlankReleasedByDrop -= Handler(this, &ParticleHandler::OnPlankReleased);
}

void ParticleHandler::OnPlankReleased(Gameplay::Plank* plank) {
    ParticlesPool* pool = _particlesPool.Get();
    if (!pool || !plank) return;
    Engine::ParticleSystem* effect = pool->GetParticle();
    if (!effect) return;
    Engine::Vector3 position = ScreenEdgePosition::GetDownEdgePosition(plank->GetTransform()->GetPosition());
    position.y += _particlePlayOffset;
    // Placed before Play, so a reused effect does not start at its previous spot.
    effect->GetTransform()->SetPosition(position);
    effect->Play();
}

} // namespace Infrastructure
