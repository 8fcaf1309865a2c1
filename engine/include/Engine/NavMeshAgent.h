#pragma once

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace Engine {

// A navigation agent as scripts read it: where it is going and how near counts as there. The
// engine has no path finding, so nothing moves an agent on its own; its position is its object's.
class NavMeshAgent : public Component {
public:
    Vector3 destination;
    float stoppingDistance = 0;

    void SetDestination(Vector3 target) { destination = target; }
};

} // namespace Engine
