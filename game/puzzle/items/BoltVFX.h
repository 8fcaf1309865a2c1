#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/ParticleSystem.h"

namespace Gameplay {

class Bolt;

// The bolt's particle effects: out at every unscrew or screw-in start, in when a screw-in ends, a poof
// when the booster removes it.
class BoltVFX : public Engine::Behaviour {
public:
    Engine::Ref<Bolt> _bolt;
    Engine::Ref<Engine::ParticleSystem> _outParticle;
    Engine::Ref<Engine::ParticleSystem> _inParticle;
    Engine::Ref<Engine::ParticleSystem> _poofParticle;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayOut() { Restart(_outParticle.Get()); }
    void PlayIn() { Restart(_inParticle.Get()); }
    void PlayPoof() { Restart(_poofParticle.Get()); }
    static void Restart(Engine::ParticleSystem* effect);
};

} // namespace Gameplay
