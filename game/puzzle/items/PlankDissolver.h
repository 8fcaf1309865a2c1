#pragma once

#include <functional>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

// Fades a plank out. Our sprites carry no dissolve material, so the fade takes
// the no-property path: the completion runs at once.
class PlankDissolver : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    float _dissolveDuration = 0.5f;

    void PlayDissolve(std::function<void()> onComplete);
    void PlayDissolve() { PlayDissolve(nullptr); }
};

} // namespace Gameplay
