/*
 * Switches a bolt's highlight sprite on or off; without a sprite it reads as not highlighted.
 */
#include "puzzle/items/BoltHighlight.h"

namespace Gameplay {

void BoltHighlight::Highlight(bool enable) {
    if (auto* sprite = _highlight.Get()) sprite->SetEnabled(enable);
}

bool BoltHighlight::IsHighlighted() const {
    auto* sprite = _highlight.Get();
    return sprite && sprite->IsEnabled();
}

} // namespace Gameplay
