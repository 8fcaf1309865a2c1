#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

// The highlight sprite of a bolt: shown while the bolt remover waits for its target.
class BoltHighlight : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SpriteRenderer> _highlight;

    void EnableHighlight() { Highlight(true); }
    void DisableHighlight() { Highlight(false); }
    void Highlight(bool enable);
    bool IsHighlighted() const;
};

} // namespace Gameplay
