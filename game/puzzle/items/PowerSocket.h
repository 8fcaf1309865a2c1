#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"

namespace Gameplay {

class Socket;

// A circuit of sockets: powered while any of them is empty, unpowered once all hold bolts.
class PowerSocket : public Engine::Behaviour {
public:
    Engine::Event<> OnStartPowerSupplied;
    Engine::Event<> OnStopPowerSupplied;

    // Template data.
    std::vector<Engine::Ref<Socket>> _sockets;

    PowerSocket() = default;
    PowerSocket(const PowerSocket& other) : Engine::Behaviour(other), _sockets(other._sockets) {}

    // Raises the event of the state found, whether or not it changed.
    void CheckPowerSupply();
    bool PowerSupply() const { return _powerSupply; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _powerSupply = false;
};

} // namespace Gameplay
