/*
 * Declares the component that links a key view's arrival event to a particle effect.
 */
#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/ParticleSystem.h"

namespace Gameplay {

class KeyView;

// A poof where the key arrives.
class KeyVFX : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ParticleSystem> _poof;
    Engine::Ref<KeyView> _keyView;

    KeyVFX() = default;
    // Copies just the references; the copy subscribes for itself in its own Awake.
    KeyVFX(const KeyVFX& other) : Engine::Behaviour(other), _poof(other._poof), _keyView(other._keyView) {}

    void PlayPoof();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Gameplay
