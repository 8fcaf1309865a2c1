#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"

namespace Engine {

namespace detail {
class PhysicsWorld2D;
}

class Rigidbody2D;

// A 2D shape in its object's local space (scaled by the Transform). It belongs to
// the nearest Rigidbody2D on its object or a parent, else to a static body of its own.
class Collider2D : public Behaviour {
public:
    Vector2 GetOffset() const { return _offset; }
    void SetOffset(Vector2 offset);
    // A trigger reports overlaps and does not push.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // The body this collider is a shape of, or nullptr for a collider without one.
    Rigidbody2D* GetAttachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The shape changed: rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class detail::PhysicsWorld2D;
    Vector2 _offset;
    bool _isTrigger = false;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 GetSize() const { return _size; }
    void SetSize(Vector2 size);

private:
    Vector2 _size = Vector2::One();
};

class CircleCollider2D : public Collider2D {
public:
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

private:
    float _radius = 0.5f;
};

// A simple polygon (convex or not, any winding); at least three points.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& GetPoints() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace Engine
