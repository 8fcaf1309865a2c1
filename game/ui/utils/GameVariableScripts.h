#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "kit/variables/Variables.h"

// Keeps a flag telling whether its object is active (or, reversed, inactive).
class ToggleGameVariableOnActive : public Engine::Behaviour {
public:
    // Scene data.
    std::shared_ptr<FelsorSDK::Variables::BoolVariable> variable;
    bool isReverse = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Writes a flag from scene events that carry the opposite sense.
class BoolVariableExtension : public Engine::Behaviour {
public:
    // Scene data.
    std::shared_ptr<FelsorSDK::Variables::BoolVariable> variable;

    void SetInvertedValue(bool value);
};
