#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteMask.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

class Plank;

// One hole of a plank; its object's trigger collider is what the sockets' areas notice, and its mask cuts
// the hole out of the plank's picture.
class PlankHole : public Engine::Behaviour {
public:
    Engine::Ref<Plank> _plank;
    Engine::Ref<Engine::SpriteRenderer> _holeSprite;
    Engine::Ref<Engine::SpriteMask> _mask;

    Plank* GetPlank() const;
    Engine::SpriteRenderer* HoleSprite() const { return _holeSprite.Get(); }
    Engine::SpriteMask* Mask() const { return _mask.Get(); }
    // Sets the owner only when there is none yet.
    void AddPlank(Plank* plank);
};

} // namespace Gameplay
