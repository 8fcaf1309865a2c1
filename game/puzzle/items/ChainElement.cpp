/*
 * Tracks one link's visibility, clearing the flag before listeners recheck it.
 */
#include "puzzle/items/ChainElement.h"

namespace Gameplay {

void ChainElement::OnBecameVisible() {
    _isVisible = true;
}

void ChainElement::OnBecameInvisible() {
    _isVisible = false;
    OnBecamedInvisible.Invoke();
}

} // namespace Gameplay
