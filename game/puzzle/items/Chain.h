#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/HingeJoint2D.h"
#include "Engine/Object.h"

namespace Gameplay {

class ChainElement;
class Plank;

// Ties one or two planks to the board: they do not count as fallen while any link is in view.
class Chain : public Engine::Behaviour {
public:
    // Every link is out of view; the chained planks drop.
    Engine::Event<> OnDrop;

    // Template data.
    Engine::Ref<Plank> _firstConnectedPlank;
    Engine::Ref<Plank> _secondConnectedPlank;
    Engine::Ref<Engine::HingeJoint2D> _firstJoint;
    Engine::Ref<Engine::HingeJoint2D> _secondJoint;
    std::vector<Engine::Ref<ChainElement>> _chainElements;

    Chain() = default;
    Chain(const Chain& other);

    // Drops the chain once no link is in view; otherwise nothing.
    void CheckVisibility();
    // Fills the links from the chain's children.
    void GetChainElements();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
};

} // namespace Gameplay
