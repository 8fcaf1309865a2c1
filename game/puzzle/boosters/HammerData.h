/*
 * Holds the hammer's tunable values, with defaults that apply when no asset supplies others.
 */
#pragma once

#include "Engine/ScriptableObject.h"

namespace Gameplay {

// The hammer booster's push and camera shake.
class HammerData : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "HammerData";
    static constexpr const char* AssetPath = "game/HammerData";

    // A force applied for one fixed physics step and divided by the plank's mass: 1000 with a step
    // of 0.02 and mass 10 adds a speed of 2.
    float _hammerHitForce = 1000.0f;
    float _amplitude = 1.0f;
    float _shakeDuration = 1.0f;
    float _shakeFrequency = 1.0f;

    float HammerHitForce() const { return _hammerHitForce; }
    float Amplitude() const { return _amplitude; }
    float ShakeDuration() const { return _shakeDuration; }
    float ShakeFrequency() const { return _shakeFrequency; }

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();
};

} // namespace Gameplay
