#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Collider2D.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

class PlankOutline;

// Sizes a plank's sprite, collider and outline and orders their drawing by the plank's place among its
// siblings.
class BasePlankSettings : public Engine::Behaviour {
public:
    Engine::Vector2 _size = Engine::Vector2::One();
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Ref<Engine::BoxCollider2D> _boxCollider2D;
    Engine::Ref<PlankOutline> _plankOutline;

    void SetupCustomPlank();
    void SetWidth(float width);
    void SetPlankSprite(const std::string& sprite);

protected:
    void Start() override;

private:
    static Engine::Routine SetupNextFrame(BasePlankSettings* self);
};

} // namespace Gameplay
