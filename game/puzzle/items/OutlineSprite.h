#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

// The pulsing outline the first tutorial puts around a bolt and a socket.
class OutlineSprite : public Engine::Behaviour {
public:
    // Template data.
    Engine::Ref<Engine::SpriteRenderer> _sprite;
    float _fadeTime = 0.5f;

    // White, fading in and out for as long as the object lives.
    void PlayEmission();
    // Stops the pulse; fully transparent.
    void StopEmission();
};

} // namespace Gameplay
