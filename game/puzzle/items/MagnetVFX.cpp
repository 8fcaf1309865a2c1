/*
 * Mirrors the magnet's on/off event in a particle effect.
 */
#include "puzzle/items/MagnetVFX.h"

#include "Engine/GameObject.h"
#include "puzzle/items/Magnet.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void(bool)>;
}

void MagnetVFX::Awake() {
    if (Magnet* magnet = _magnet.Get()) magnet->OnToggleMagnet += Handler(this, &MagnetVFX::ToggleParticle);
}

void MagnetVFX::OnDestroy() {
    if (Magnet* magnet = _magnet.Get()) magnet->OnToggleMagnet -= Handler(this, &MagnetVFX::ToggleParticle);
}

void MagnetVFX::ToggleParticle(bool flag) {
    Engine::ParticleSystem* effect = _magnetParticle.Get();
    if (!effect) return;
    if (flag) {
        effect->Play();
        return;
    }
    // Stop is sent to each particle system in the hierarchy one by one; the search starts at the
    // effect's own object, so the root system is covered without a separate call.
    for (auto* system : effect->GetGameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
        system->Stop(Engine::ParticleSystemStopBehavior::StopEmitting);
}

} // namespace Gameplay
