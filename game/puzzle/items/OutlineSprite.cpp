#include "puzzle/items/OutlineSprite.h"

#include "Engine/Tween.h"

namespace Gameplay {

void OutlineSprite::PlayEmission() {
    Engine::SpriteRenderer* sprite = _sprite.Get();
    if (!sprite) return;
    Engine::Tweens::StopAllOf(sprite);
    sprite->SetColor({1, 1, 1, 0});
    Engine::Tweens::Float([sprite] { return sprite->GetColor().a; },
                          [sprite](float alpha) {
                              Engine::Color color = sprite->GetColor();
                              color.a = alpha;
                              sprite->SetColor(color);
                          },
                          1, _fadeTime, sprite)
        .Repeat(-1, Engine::LoopMode::BackAndForth);
}

void OutlineSprite::StopEmission() {
    Engine::SpriteRenderer* sprite = _sprite.Get();
    if (!sprite) return;
    Engine::Tweens::StopAllOf(sprite);
    sprite->SetColor({0, 0, 0, 0});
}

} // namespace Gameplay
