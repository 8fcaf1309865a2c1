#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"
#include "Engine/Tween.h"

namespace Gameplay {

// The pulsing outline with which the first tutorial points at a bolt and a socket.
class OutlineSprite : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SpriteRenderer> _sprite;
    float _fadeTime = 0.5f;

    OutlineSprite() = default;
    OutlineSprite(const OutlineSprite& other)
        : Engine::Behaviour(other), _sprite(other._sprite), _fadeTime(other._fadeTime) {}

    // White, fading in and out for as long as the object lives.
    void PlayEmission();
    // Stopped, fully transparent black.
    void StopEmission();

private:
    Engine::Tween _emission;
};

} // namespace Gameplay
