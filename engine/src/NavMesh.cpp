/*
 * Answers position and path queries over flat, axis-aligned rectangles kept in one static list. A
 * path exists when both ends lie on the same surface, and it is the straight segment between them;
 * separate surfaces are not joined.
 */
#include <algorithm>
#include <cmath>

#include "Engine/Application.h"
#include "Engine/NavMeshAgent.h"

namespace Engine {

namespace {

std::vector<NavMesh::Surface>& Surfaces() {
    static std::vector<NavMesh::Surface> surfaces;
    // Registers once a reset that empties the list.
    static const bool registered = (RegisterStaticReset([] { surfaces.clear(); }), true);
    (void)registered;
    return surfaces;
}

Vector3 Nearest(const NavMesh::Surface& s, Vector3 p) {
    // std::clamp needs min to be no greater than max on both axes.
    return {std::clamp(p.x, s.minX, s.maxX), s.height, std::clamp(p.z, s.minZ, s.maxZ)};
}

float Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

// The surface whose nearest point to p lies closest, within a small height tolerance.
const NavMesh::Surface* SurfaceUnder(Vector3 p) {
    constexpr float kOnSurface = 0.5f;
    const NavMesh::Surface* best = nullptr;
    float bestDistance = kOnSurface;
    for (const auto& surface : Surfaces()) {
        const float d = Distance(Nearest(surface, p), p);
        // The limit itself counts, and of two equally near surfaces the later added wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = &surface;
        }
    }
    // Points into the list, so it is good only until a surface is added or the list is cleared.
    return best;
}

} // namespace

void NavMesh::AddSurface(Surface surface) {
    Surfaces().push_back(surface);
}

void NavMesh::Clear() {
    Surfaces().clear();
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 position, float maxDistance) {
    std::optional<Vector3> best;
    float bestDistance = maxDistance;
    for (const auto& surface : Surfaces()) {
        const Vector3 point = Nearest(surface, position);
        const float d = Distance(point, position);
        // On a surface spanning 0 to 10 at height 0, the position (12, 0, 5) with maxDistance 2
        // gives (10, 0, 5).
        if (d <= bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

NavMeshPath NavMesh::CalculatePath(Vector3 from, Vector3 to) {
    NavMeshPath path;
    const Surface* start = SurfaceUnder(from);
    if (!start || start != SurfaceUnder(to)) return path;
    path.status = NavMeshPathStatus::PathComplete;
    path.corners = {Nearest(*start, from), Nearest(*start, to)};
    return path;
}

} // namespace Engine
