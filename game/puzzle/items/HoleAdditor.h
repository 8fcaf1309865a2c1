#pragma once

#include "Engine/Object.h"

namespace Gameplay {

class PlankHole;

// Makes holes for generated planks from a masked-hole template.
struct HoleAdditor {
    Engine::Ref<PlankHole> _maskedHolePrefab;

    // A new hole without a parent; nullptr without a template.
    PlankHole* AddHole() const;
};

} // namespace Gameplay
