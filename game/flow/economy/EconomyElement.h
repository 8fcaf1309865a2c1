#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "flow/state/EconomyModel.h"

namespace Infrastructure {

// Hides its object, once the economy is known, when the model has a flag outside the target.
class EconomyElement : public Engine::Behaviour {
public:
    // Scene data: the models under which the element may stay visible.
    Infrastructure::EconomyModel _targetEconomyModel{};

protected:
    void OnEnable() override;

private:
    void Check();
    static Engine::Routine WaitingForEconomy(EconomyElement* self);
};

} // namespace Infrastructure
