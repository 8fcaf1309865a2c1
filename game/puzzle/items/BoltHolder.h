#pragma once

#include <vector>

#include "Engine/Object.h"

namespace Gameplay {

class Bolt;

// Every live bolt of the process, for the boosters: started, not removed, not destroyed.
class BoltHolder {
public:
    BoltHolder() = delete;
    static std::vector<Engine::Ref<Bolt>>& Bolts();
    static void Add(Bolt* bolt);
    static void Remove(const Bolt* bolt);
};

} // namespace Gameplay
