#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Event.h"

namespace Gameplay {

// One link of a chain; it knows whether a camera sees its sprite.
class ChainElement : public Engine::Behaviour {
public:
    Engine::Event<> OnBecamedInvisible;

    ChainElement() = default;
    ChainElement(const ChainElement& other) : Engine::Behaviour(other) {}

    bool IsVisible() const { return _isVisible; }

protected:
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    bool _isVisible = false;
};

} // namespace Gameplay
