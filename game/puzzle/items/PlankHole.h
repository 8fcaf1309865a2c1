#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

class Plank;

// One hole of a plank; its object's trigger collider is what the sockets' areas notice.
class PlankHole : public Engine::Behaviour {
public:
    Engine::Ref<Plank> _plank;
    Engine::Ref<Engine::SpriteRenderer> _holeSprite;

    Plank* GetPlank() const;
    Engine::SpriteRenderer* HoleSprite() const { return _holeSprite.Get(); }
    // Sets the owner only when there is none yet.
    void AddPlank(Plank* plank);
};

} // namespace Gameplay
