/*
 * Follows the power socket: power on enables each point effector, power off disables it, and the
 * switch is then announced through OnToggleMagnet.
 */
#include "puzzle/items/Magnet.h"

#include "puzzle/items/PowerSocket.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;
}

void Magnet::Awake() {
    if (PowerSocket* power = _powerSocket.Get()) {
        power->OnStartPowerSupplied += Handler(this, &Magnet::EnableEffector);
        power->OnStopPowerSupplied += Handler(this, &Magnet::DisableEffector);
    }
}

void Magnet::OnDestroy() {
    if (PowerSocket* power = _powerSocket.Get()) {
        power->OnStartPowerSupplied -= Handler(this, &Magnet::EnableEffector);
        power->OnStopPowerSupplied -= Handler(this, &Magnet::DisableEffector);
    }
}

void Magnet::ToggleEffector(bool flag) {
    for (const auto& effector : _pointEffectors)
        if (auto* e = effector.Get()) e->SetEnabled(flag);
    // Raised even when there are no effectors or the state did not change, so listeners may get
    // the same flag twice.
    OnToggleMagnet.Invoke(flag);
}

} // namespace Gameplay
