/*
 * Keeps one process-wide list of bolts, created on first use and emptied by the engine's static
 * reset.
 */
#include "puzzle/items/BoltHolder.h"

#include <algorithm>

#include "Engine/Application.h"
#include "puzzle/items/Bolt.h"

namespace Gameplay {

std::vector<Engine::Ref<Bolt>>& BoltHolder::Bolts() {
    static std::vector<Engine::Ref<Bolt>> bolts;
    static const bool registered = (Engine::RegisterStaticReset([] { bolts.clear(); }), true);
    (void)registered;
    return bolts;
}

void BoltHolder::Add(Bolt* bolt) {
    if (bolt) Bolts().emplace_back(bolt);
}

// Also sweeps out references whose bolt is gone, so a null argument removes just those.
void BoltHolder::Remove(const Bolt* bolt) {
    std::erase_if(Bolts(), [bolt](const Engine::Ref<Bolt>& b) { return b.Get() == bolt || b == nullptr; });
}

} // namespace Gameplay
