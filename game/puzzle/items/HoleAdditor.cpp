/*
 * Instantiates a plank hole from the template, leaving placement and parenting to the caller.
 */
#include "puzzle/items/HoleAdditor.h"

#include "Engine/GameObject.h"
#include "puzzle/items/PlankHole.h"

namespace Gameplay {

PlankHole* HoleAdditor::AddHole() const {
    PlankHole* prefab = _maskedHolePrefab.Get();
    return prefab ? Engine::Instantiate(prefab) : nullptr;
}

} // namespace Gameplay
