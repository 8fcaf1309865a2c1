#include "puzzle/items/PlankDissolver.h"

#include "Engine/Tween.h"

namespace Gameplay {

void PlankDissolver::PlayDissolve(std::function<void()> onComplete) {
    Engine::SpriteRenderer* sprite = _spriteRenderer.Get();
    if (!sprite || !sprite->GetMaterial().HasFloat(DissolveAmount)) {
        if (onComplete) onComplete();
        return;
    }
    // Tied to the sprite: the fade ends, without its completion, when the plank goes first.
    Engine::Tween fade = Engine::Tweens::Float(
        [sprite] { return sprite->GetMaterial().GetFloat(DissolveAmount); },
        [sprite](float value) { sprite->GetMaterial().SetFloat(DissolveAmount, value); }, 0.0f,
        _dissolveDuration, sprite);
    if (onComplete) fade.WhenDone(std::move(onComplete));
}

} // namespace Gameplay
