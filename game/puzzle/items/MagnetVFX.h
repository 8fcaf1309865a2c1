#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/ParticleSystem.h"

namespace Gameplay {

class Magnet;

// The magnet's particles while it is on.
class MagnetVFX : public Engine::Behaviour {
public:
    Engine::Ref<Magnet> _magnet;
    Engine::Ref<Engine::ParticleSystem> _magnetParticle;

    MagnetVFX() = default;
    MagnetVFX(const MagnetVFX& other)
        : Engine::Behaviour(other), _magnet(other._magnet), _magnetParticle(other._magnetParticle) {}

    // On plays the effect; off stops its emission (children too) and lets live particles finish.
    void ToggleParticle(bool flag);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Gameplay
