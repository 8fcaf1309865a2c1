#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/PointEffector2D.h"

namespace Gameplay {

class PowerSocket;

// Fields that pull or push the planks while its circuit is powered.
class Magnet : public Engine::Behaviour {
public:
    Engine::Event<bool> OnToggleMagnet;

    // Template data.
    Engine::Ref<PowerSocket> _powerSocket;
    std::vector<Engine::Ref<Engine::PointEffector2D>> _pointEffectors;

    Magnet() = default;
    Magnet(const Magnet& other)
        : Engine::Behaviour(other), _powerSocket(other._powerSocket), _pointEffectors(other._pointEffectors) {
    }

    void EnableEffector() { ToggleEffector(true); }
    void DisableEffector() { ToggleEffector(false); }
    void ToggleEffector(bool flag);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Gameplay
