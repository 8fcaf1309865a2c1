/*
 * Links a hole to its plank; Socket passes over a hole whose GetPlank gives null.
 */
#include "puzzle/items/PlankHole.h"

#include "puzzle/items/Plank.h"

namespace Gameplay {

Plank* PlankHole::GetPlank() const {
    return _plank.Get();
}

void PlankHole::AddPlank(Plank* plank) {
    if (_plank == nullptr) _plank = plank;
}

} // namespace Gameplay
