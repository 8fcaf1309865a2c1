/*
 * Pulses an outline's alpha with an endless back-and-forth tween; starting and stopping both first
 * cancel whatever was running on the sprite.
 */
#include "puzzle/items/OutlineSprite.h"

namespace Gameplay {

void OutlineSprite::PlayEmission() {
    Engine::SpriteRenderer* sprite = _sprite.Get();
    if (!sprite) return;
    _emission.Stop();
    Engine::Tweens::StopAllOf(sprite);
    // Alpha starts at 0, so the pulse runs from 0 to 1 in _fadeTime and back: one full cycle takes
    // 1 second at the default 0.5.
    sprite->SetColor({1, 1, 1, 0});
    auto ref = Engine::Ref<Engine::SpriteRenderer>(sprite);
    _emission = Engine::Tweens::Float([ref] { return ref ? ref->GetColor().a : 0.0f; },
                                      [ref](float alpha) {
                                          if (!ref) return;
                                          Engine::Color color = ref->GetColor();
                                          color.a = alpha;
                                          ref->SetColor(color);
                                      },
                                      1.0f, _fadeTime, sprite)
                    .Repeat(-1, Engine::LoopMode::BackAndForth);
}

void OutlineSprite::StopEmission() {
    _emission.Stop();
    Engine::SpriteRenderer* sprite = _sprite.Get();
    if (!sprite) return;
    // Done before the colour reset, so no running tween can write alpha back afterwards.
    Engine::Tweens::StopAllOf(sprite);
    sprite->SetColor({0, 0, 0, 0});
}

} // namespace Gameplay
