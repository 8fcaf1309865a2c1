#include "ShapeOverlap.h"

namespace Engine::detail {

// Box2D's answer is "closer than the sum of the radii, give or take its tolerance".
bool ShapesOverlap(const b2Shape* a, int32 childA, const b2Shape* b, int32 childB, const b2Transform& xfA,
                   const b2Transform& xfB) {
    if (a->GetType() == b2Shape::e_circle && b->GetType() == b2Shape::e_circle) {
        const auto* ca = static_cast<const b2CircleShape*>(a);
        const auto* cb = static_cast<const b2CircleShape*>(b);
        const float apart = b2Distance(b2Mul(xfA, ca->m_p), b2Mul(xfB, cb->m_p));
        return apart - ca->m_radius - cb->m_radius < 10.0f * b2_epsilon;
    }
    // A convex polygon and a circle, the commonest kind otherwise: the circle's centre against
    // the polygon's face of greatest separation and that face's corners.
    const bool circleA = a->GetType() == b2Shape::e_circle, circleB = b->GetType() == b2Shape::e_circle;
    if (circleA != circleB && (circleA ? b : a)->GetType() == b2Shape::e_polygon) {
        const auto* polygon = static_cast<const b2PolygonShape*>(circleA ? b : a);
        const auto* circle = static_cast<const b2CircleShape*>(circleA ? a : b);
        const b2Transform& xfP = circleA ? xfB : xfA;
        const b2Transform& xfC = circleA ? xfA : xfB;
        const b2Vec2 c = b2MulT(xfP, b2Mul(xfC, circle->m_p));
        const float reach = polygon->m_radius + circle->m_radius + 10.0f * b2_epsilon;
        int32 face = 0;
        float separation = -b2_maxFloat;
        for (int32 i = 0; i < polygon->m_count; ++i) {
            const float s = b2Dot(polygon->m_normals[i], c - polygon->m_vertices[i]);
            if (s > reach) return false;
            if (s > separation) {
                separation = s;
                face = i;
            }
        }
        if (separation <= 0) return true; // the centre is inside
        const b2Vec2 v1 = polygon->m_vertices[face];
        const b2Vec2 v2 = polygon->m_vertices[face + 1 < polygon->m_count ? face + 1 : 0];
        float apart = separation;
        if (b2Dot(c - v1, v2 - v1) <= 0)
            apart = b2Distance(c, v1);
        else if (b2Dot(c - v2, v1 - v2) <= 0)
            apart = b2Distance(c, v2);
        return apart < reach;
    }
    return b2TestOverlap(a, childA, b, childB, xfA, xfB);
}

} // namespace Engine::detail
