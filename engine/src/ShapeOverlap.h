#pragma once

// Whether two placed shapes overlap, as Box2D's overlap test answers. Private to engine/.

#include <box2d/box2d.h>

namespace Engine::detail {

// Two circles, and a circle with a convex polygon, are answered directly: the general distance
// search costs ten times as much and these are most trigger pairs.
bool ShapesOverlap(const b2Shape* a, int32 childA, const b2Shape* b, int32 childB, const b2Transform& xfA,
                   const b2Transform& xfB);

} // namespace Engine::detail
