#pragma once

#include <functional>

#include "Engine/Behaviour.h"
#include "Engine/Material.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

// Fades a plank out through its sprite's dissolve property; a sprite whose material lacks the property
// vanishes at once.
class PlankDissolver : public Engine::Behaviour {
public:
    static inline const int DissolveAmount = Engine::Shader::PropertyToID("Vector1_E974001A");

    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    float _dissolveDuration = 0.5f;

    void PlayDissolve(std::function<void()> onComplete);
    void PlayDissolve() { PlayDissolve(nullptr); }
};

} // namespace Gameplay
