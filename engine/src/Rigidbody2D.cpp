/*
 * Keeps a 2D body's settings in the component and passes them on to the physics world. OnEnable
 * adds the body and OnDisable removes it; the setters store an accepted value first and then
 * update the world if there is one, so values set earlier are kept. Velocity is read from the live
 * body when it exists, while position and rotation go through the Transform.
 */
#include "Engine/Rigidbody2D.h"

#include "Engine/Debug.h"
#include "Engine/Transform.h"
#include "PhysicsWorld2D.h"

namespace Engine {

using detail::PhysicsWorld2D;

namespace {
void Apply(Rigidbody2D* rb) {
    if (auto* world = PhysicsWorld2D::Find()) world->ApplyBodySettings(rb);
}
} // namespace

void Rigidbody2D::OnEnable() {
    PhysicsWorld2D::Get().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (auto* world = PhysicsWorld2D::Find()) world->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    Apply(this);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    _constraints = constraints;
    Apply(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    Apply(this);
}

void Rigidbody2D::SetMass(float mass) {
    // Negated so that NaN, for which mass > 0 is false, is turned away along with zero and
    // negative masses.
    if (!(mass > 0)) {
        Debug::LogWarning("Rigidbody2D mass must be above 0.", this);
        return;
    }
    _mass = mass;
    Apply(this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    Apply(this);
}

Vector2 Rigidbody2D::GetVelocity() const {
    auto* world = PhysicsWorld2D::Find();
    b2Body* body = world ? world->BodyOf(this) : nullptr;
    if (!body) return _velocity;
    b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    _velocity = velocity;
    auto* world = PhysicsWorld2D::Find();
    if (b2Body* body = world ? world->BodyOf(this) : nullptr)
        body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::GetAngularVelocity() const {
    auto* world = PhysicsWorld2D::Find();
    b2Body* body = world ? world->BodyOf(this) : nullptr;
    // Box2D works in radians per second and this class in degrees, so a body turning at pi reads
    // as 180.
    return body ? body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    auto* world = PhysicsWorld2D::Find();
    if (b2Body* body = world ? world->BodyOf(this) : nullptr)
        body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

} // namespace Engine

namespace Engine {

Vector2 Rigidbody2D::GetPosition() const {
    return static_cast<Vector2>(GetTransform()->GetPosition());
}

float Rigidbody2D::GetRotation() const {
    return GetTransform()->GetEulerAngles().z;
}

// The world takes a moved Transform into the body before its next step.
void Rigidbody2D::MovePosition(Vector2 position) {
    Transform* transform = GetTransform();
    // Keeps the current z, since the 2D position has none to give.
    transform->SetPosition(Vector3(position.x, position.y, transform->GetPosition().z));
}

void Rigidbody2D::MoveRotation(float degrees) {
    GetTransform()->SetRotation(Quaternion::Euler(0, 0, degrees));
}

} // namespace Engine
