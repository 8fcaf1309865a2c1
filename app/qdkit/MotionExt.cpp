/*
 * Helpers for aiming and moving 2D objects, delayed activation, time text and colour inversion.
 * The aiming methods build a target rotation or an atan2 angle from the two positions, then either
 * apply it or return it. AngleBetween supplies the step limit for gradual turning and the result
 * of the horizontal facing test. Nothing is stored between calls, so gradual turning takes
 * repeated calls.
 */
#include "qdkit/MotionExt.h"

#include <algorithm>
#include <cmath>

#include "kit/core/Coroutines.h"

namespace QDKit::Extentions {

namespace {
using Engine::Quaternion;
using Engine::Vector3;

// Very short vectors give the default vector rather than a division by almost zero, which covers a
// target at the object's own position.
Vector3 Normalized(Vector3 v) {
    const float length = v.Magnitude();
    return length > 0.00001f ? v / length : Vector3{};
}
constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kUp{0, 1, 0};
} // namespace

// Standard rotation matrix: (1, 0) turned by 90 degrees becomes (0, 1), within float rounding.
Engine::Vector2 MotionExt::Rotate(Engine::Vector2 v, float degrees) {
    const float radians = degrees * Deg2Rad;
    const float sin = std::sin(radians), cos = std::cos(radians);
    return {v.x * cos - v.y * sin, v.x * sin + v.y * cos};
}

float MotionExt::AngleBetween(Quaternion a, Quaternion b) {
    // The absolute value is taken because q and -q are the same rotation, and the cap is there
    // because rounding can push the dot above 1, where acos gives NaN. The threshold makes angles
    // below about 0.16 degrees count as 0.
    const float d = std::min(std::fabs(Quaternion::Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

void MotionExt::LookAt2D(Engine::Transform* transform, Engine::Transform* lookAt, float rotSpeed) {
    if (!transform || !lookAt) return;
    const Quaternion target =
        Quaternion::LookRotation(kForward, lookAt->GetPosition() - transform->GetPosition());
    const Quaternion current = transform->GetRotation();
    const float angle = AngleBetween(current, target);
    // Equal rotations are assigned directly, since the fraction below divides by the angle.
    if (angle == 0) {
        transform->SetRotation(target);
        return;
    }
    // The fraction covers rotSpeed degrees of the remaining angle: 30 of 90 gives one third.
    // Capping it at 1 prevents overshooting. rotSpeed applies per call and is not scaled by frame
    // time.
    transform->SetRotation(Quaternion::SlerpUnclamped(current, target, std::min(1.0f, rotSpeed / angle)));
}

void MotionExt::LookRotation2D(Engine::Transform* transform, Vector3 lookAt) {
    if (!transform) return;
    Quaternion rotation = Quaternion::LookRotation(lookAt, kForward);
    rotation.x = 0;
    rotation.y = 0;
    transform->SetRotation(rotation);
}

void MotionExt::LookAt2D(Engine::Rigidbody2D* rb, Engine::Transform* lookAt) {
    if (!rb || !lookAt) return;
    const Engine::Vector2 position = rb->GetPosition();
    const Vector3 target = lookAt->GetPosition();
    // Depth is left out, so the direction lies in the plane of the body.
    const Vector3 direction = Normalized(Vector3(target.x - position.x, target.y - position.y, 0));
    rb->MoveRotation(std::atan2(direction.y, direction.x) * Rad2Deg);
}

// The result runs from -180 to 180, so a target up and to the left at (-1, 1) gives 135. The body
// overload reports 0 to 360 instead, and the two should not be mixed without converting.
float MotionExt::LookAt2D_Angle(Engine::Transform* t, Vector3 lookAt) {
    if (!t) return 0;
    const Vector3 direction = Normalized(lookAt - t->GetPosition());
    return std::atan2(direction.y, direction.x) * Rad2Deg;
}

float MotionExt::LookAt2D_Angle(Engine::Rigidbody2D* rb, Engine::Transform* lookAt) {
    if (!rb || !lookAt) return 0;
    const Vector3 from(rb->GetPosition());
    const Vector3 up = rb->GetTransform()->GetRotation() * kUp;
    Quaternion rotation = Quaternion::LookRotation(lookAt->GetPosition() - from, up);
    rotation.x = 0;
    rotation.y = 0;
    return rotation.EulerAngles().z;
}

float MotionExt::AngleToLookAt(Engine::Transform* t, Engine::Transform* lookAt) {
    if (!t || !lookAt) return 0;
    Vector3 direction = lookAt->GetPosition() - t->GetPosition();
    // Dropping the height difference keeps a target above or below from adding to the angle.
    direction.y = 0;
    direction = Normalized(direction);
    const Quaternion rotation = t->GetRotation();
    const Quaternion facing = Quaternion::LookRotation(direction, rotation * kUp);
    // The result is unsigned, 0 to 180, and does not tell which way to turn.
    return AngleBetween(rotation, facing);
}

void MotionExt::Translate(Engine::Rigidbody2D* rb, Engine::Vector2 move) {
    if (!rb) return;
    rb->MovePosition(rb->GetPosition() + move);
}

void MotionExt::SetActive(Engine::GameObject* go, bool state, float delay) {
    // Held through a Ref and looked up again when the delay ends, because the object may be
    // destroyed in the meantime.
    Engine::Ref<Engine::GameObject> target = go;
    Coroutines::ActionDelayed(
        [target, state] {
            if (Engine::GameObject* object = target.Get()) object->SetActive(state);
        },
        delay);
}

std::string MotionExt::ToStringFormatted(TimeSpan ts) {
    constexpr int64_t kSecond = 10'000'000;
    const int64_t ticks = ts.count();
    // Each unit is reduced modulo the next larger one, so 25 hours and 7 seconds shows as "1:0:7".
    const int64_t hours = (ticks / (3600 * kSecond)) % 24;
    const int64_t minutes = (ticks / (60 * kSecond)) % 60;
    const int64_t seconds = (ticks / kSecond) % 60;
    std::string text;
    if (hours > 0) text += std::to_string(hours) + ":";
    // Minutes are written whenever hours are, even as 0, so the fields keep their places; 125
    // seconds gives "2:5".
    if (minutes <= 0 && hours <= 0)
        text += std::to_string(seconds);
    else
        text += std::to_string(minutes) + ":" + std::to_string(seconds);
    return text;
}

Engine::Color MotionExt::Inverted(Engine::Color c) {
    return {1 - c.r, 1 - c.g, 1 - c.b, 1};
}

Engine::Color MotionExt::InvertedBW(Engine::Color c) {
    // Weighted brightness with green counting most: pure green scores about 0.58 and gives black,
    // while pure red at 0.33 and pure blue at 0.25 give white. Alpha is ignored.
    return (c.r + 1.75f * c.g + 0.75f * c.b) * 0.333f > 0.5f ? Engine::Color(0, 0, 0, 1)
                                                             : Engine::Color(1, 1, 1, 1);
}

} // namespace QDKit::Extentions
