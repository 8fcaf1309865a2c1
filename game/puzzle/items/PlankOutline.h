#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

// The highlight outline of a plank; hidden until the plank remover shows it.
class PlankOutline : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SpriteRenderer> _outline;

    Engine::SpriteRenderer* Outline() const { return _outline.Get(); }
    void EnableOutline();
    void DisableOutline();
    void SetSize(float width, float height);

protected:
    void Awake() override { DisableOutline(); }
};

} // namespace Gameplay
