/*
 * Switches a plank's outline sprite on and off and sets its size; with no sprite assigned, these
 * calls do nothing.
 */
#include "puzzle/items/PlankOutline.h"

namespace Gameplay {

void PlankOutline::EnableOutline() {
    if (auto* outline = _outline.Get()) outline->SetEnabled(true);
}

void PlankOutline::DisableOutline() {
    if (auto* outline = _outline.Get()) outline->SetEnabled(false);
}

void PlankOutline::SetSize(float width, float height) {
    if (auto* outline = _outline.Get()) outline->SetSize({width, height});
}

} // namespace Gameplay
