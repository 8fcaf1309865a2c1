#pragma once

#include <optional>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace Engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A computed way: its corners from the start to the end.
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;
};

// The navigation mesh: walkable level rectangles of the x-z plane, each at a height. The engine
// bakes none on its own; a scene adds the surfaces it has. A path runs straight within one
// surface, so it has its start and its end as corners; surfaces are not joined.
class NavMesh {
public:
    NavMesh() = delete;

    struct Surface {
        float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
        float height = 0;
    };

    static void AddSurface(Surface surface);
    static void Clear();
    // The nearest point of any surface within maxDistance of the position; nothing when none is.
    static std::optional<Vector3> SamplePosition(Vector3 position, float maxDistance);
    // From the surface under `from` to `to` on the same surface; invalid when either is off it.
    static NavMeshPath CalculatePath(Vector3 from, Vector3 to);
};

// A navigation agent as scripts read it: where it is going and how near counts as there. The
// engine has no path finding, so nothing moves an agent on its own; its position is its object's.
class NavMeshAgent : public Component {
public:
    Vector3 destination;
    float stoppingDistance = 0;

    void SetDestination(Vector3 target) { destination = target; }
};

} // namespace Engine
