/*
 * Ties three particle effects to a bolt's events, subscribing in Awake and unsubscribing in
 * OnDestroy.
 */
#include "puzzle/items/BoltVFX.h"

#include "puzzle/items/Bolt.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;
}

void BoltVFX::Awake() {
    Bolt* bolt = _bolt.Get();
    if (!bolt) return;
    bolt->OnStartBoltProcess += Handler(this, &BoltVFX::PlayOut);
    bolt->OnScrewInBolt += Handler(this, &BoltVFX::PlayIn);
    bolt->OnRemove += Handler(this, &BoltVFX::PlayPoof);
}

// The delegates are rebuilt here, so removal relies on matching by object and method.
void BoltVFX::OnDestroy() {
    Bolt* bolt = _bolt.Get();
    if (!bolt) return;
    bolt->OnStartBoltProcess -= Handler(this, &BoltVFX::PlayOut);
    bolt->OnScrewInBolt -= Handler(this, &BoltVFX::PlayIn);
    bolt->OnRemove -= Handler(this, &BoltVFX::PlayPoof);
}

// StopEmitting leaves particles already in flight, so a quick repeat overlaps the earlier burst.
void BoltVFX::Restart(Engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->Stop(Engine::ParticleSystemStopBehavior::StopEmitting);
    effect->Play();
}

} // namespace Gameplay
