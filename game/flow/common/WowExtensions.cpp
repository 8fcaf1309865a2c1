/*
 * Stateless helpers for activation, removing children, short number texts, distances, random picks
 * and turning toward a target. Overloads that take a transform or component reduce it to a
 * position and pass on to the vector form, so a rule changed there reaches them too. The soft
 * turning methods advance by one frame's step per call and have to be called repeatedly for the
 * turn to complete.
 */
#include "flow/common/WowExtensions.h"

#include <array>
#include <cmath>

#include "Engine/Object.h"
#include "Engine/Time.h"
#include "Engine/Tween.h"

namespace Infrastructure {

namespace {
// A null transform counts as the world origin, so the distance from null to (3, 4, 0) is 5 and not
// an error value.
Engine::Vector3 PositionOf(const Engine::Transform* t) {
    return t ? t->GetPosition() : Engine::Vector3{};
}
Engine::Vector3 PositionOf(const Engine::Component* c) {
    return c ? c->GetTransform()->GetPosition() : Engine::Vector3{};
}
} // namespace

void WowExtensions::Activate(Engine::Component* component) {
    if (component) component->GetGameObject()->SetActive(true);
}
void WowExtensions::Activate(Engine::GameObject* object) {
    if (object) object->SetActive(true);
}
void WowExtensions::Deactivate(Engine::Component* component) {
    if (component) component->GetGameObject()->SetActive(false);
}
void WowExtensions::Deactivate(Engine::GameObject* object) {
    if (object) object->SetActive(false);
}

void WowExtensions::DestroyChildren(Engine::Transform* transform, bool immediate) {
    if (!transform) return;
    // A copy: immediate destruction takes children out of the list being walked.
    const std::vector<Engine::Transform*> children = transform->Children();
    if (immediate) {
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // Tweens are stopped while the object still exists, so none goes on driving a
            // destroyed one.
            Engine::Tweens::StopAllOf((*it)->GetGameObject());
            Engine::Object::DestroyImmediate((*it)->GetGameObject());
        }
        return;
    }
    for (Engine::Transform* child : children) {
        Engine::Tweens::StopAllOf(child->GetGameObject());
        Engine::Object::Destroy(child->GetGameObject());
    }
}

void WowExtensions::Stop(const Engine::Coroutine& routine, Engine::Behaviour* owner) {
    if (!routine || !owner) return;
    owner->StopCoroutine(routine);
}

std::string WowExtensions::ToShortString(int value) {
    // Widening to 64 signed bits first extends the sign: -1 becomes 18446744073709551615, which
    // prints as "18Q".
    return ToShortString(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

std::string WowExtensions::ToShortString(uint64_t value) {
    static constexpr std::array<const char*, 15> suffixes = {"",  "K", "M", "B", "t", "q", "Q", "s",
                                                             "S", "O", "N", "d", "U", "D", "T"};
    const std::string digits = std::to_string(value);
    if (value < 10000) return digits;
    const size_t length = digits.size();
    // With n digits, (n - 1) % 3 + 1 of them lead and (n - 1) / 3 picks the suffix. 12345 has five
    // digits, giving two leading digits and index 1, "12K"; 1999999 has seven, giving "1M", since
    // the rest is cut and not rounded. The largest 64-bit value has 20 digits and index 6, well
    // inside the array.
    return digits.substr(0, (length - 1) % 3 + 1) + suffixes[(length - 1) / 3];
}

bool WowExtensions::Contains(int mask, int layer) {
    // Masking the layer with 31 keeps the shift below the width of the type, and unsigned
    // arithmetic makes bit 31 usable. Layer 5 tests the value 32; layer 33 tests the same bit as
    // layer 1.
    return (static_cast<uint32_t>(mask) & (1u << (static_cast<uint32_t>(layer) & 31u))) != 0;
}

float WowExtensions::DistanceTo(Engine::Vector3 from, Engine::Vector3 to) {
    return Engine::Vector3::Distance(from, to);
}
float WowExtensions::DistanceTo(const Engine::Transform* from, Engine::Vector3 to) {
    return DistanceTo(PositionOf(from), to);
}
float WowExtensions::DistanceTo(const Engine::Transform* from, const Engine::Transform* to) {
    return DistanceTo(PositionOf(from), PositionOf(to));
}
float WowExtensions::DistanceTo(const Engine::Component* from, const Engine::Transform* to) {
    return DistanceTo(PositionOf(from), PositionOf(to));
}
float WowExtensions::DistanceTo(const Engine::Component* from, Engine::Vector3 to) {
    return DistanceTo(PositionOf(from), to);
}
// Saves the square root, so compare the result with a squared radius: 9 for a radius of 3.
float WowExtensions::SqrDistanceTo(Engine::Vector3 from, Engine::Vector3 to) {
    return (from - to).SqrMagnitude();
}
float WowExtensions::SqrDistanceTo(const Engine::Transform* from, Engine::Vector3 to) {
    return SqrDistanceTo(PositionOf(from), to);
}
float WowExtensions::SqrDistanceTo(const Engine::Transform* from, const Engine::Transform* to) {
    return SqrDistanceTo(PositionOf(from), PositionOf(to));
}
float WowExtensions::SqrDistanceTo(const Engine::Component* from, const Engine::Transform* to) {
    return SqrDistanceTo(PositionOf(from), PositionOf(to));
}
float WowExtensions::SqrDistanceTo(const Engine::Component* from, Engine::Vector3 to) {
    return SqrDistanceTo(PositionOf(from), to);
}

bool WowExtensions::IsIntersection(Engine::Vector3 point, Engine::Vector3 center, float borderX,
                                   float borderZ) {
    // The borders are full side lengths: a borderX of 4 around x = 10 accepts 8 to 12. Height is
    // ignored, and a negative border accepts nothing.
    return std::fabs(point.x - center.x) <= borderX / 2 && std::fabs(point.z - center.z) <= borderZ / 2;
}

Engine::Vector3 WowExtensions::GenerateRandomPosition(Engine::Vector3 center, float borderX, float borderZ) {
    const float x = Engine::Random::Range(-borderX / 2, borderX / 2);
    const float z = Engine::Random::Range(-borderZ / 2, borderZ / 2);
    // The offset has no height, so the point keeps the centre's y.
    return center + Engine::Vector3{x, 0, z};
}

int WowExtensions::RandomIntValue(Vector2Int v, bool includeMax) {
    // The integer Range leaves out its upper bound, hence the + 1: (1, 3) with includeMax can give
    // 3. At INT32_MAX the addition would overflow, so that maximum stays excluded.
    if (includeMax && v.y < INT32_MAX) return Engine::Random::Range(v.x, v.y + 1);
    return Engine::Random::Range(v.x, v.y);
}

int WowExtensions::RandomIntValue(Engine::Vector2 v) {
    // Rounding inward keeps the result inside the float range: (1.2, 3.8) becomes 2 to 3. A range
    // without a whole number, such as (1.2, 1.8), becomes low 2 and high 1 and gives 2.
    const int low = static_cast<int>(std::ceil(v.x));
    const int high = static_cast<int>(std::floor(v.y));
    return high < INT32_MAX ? Engine::Random::Range(low, high + 1) : Engine::Random::Range(low, high);
}

float WowExtensions::RandomValue(Vector2Int v) {
    return Engine::Random::Range(static_cast<float>(v.x), static_cast<float>(v.y));
}

float WowExtensions::RandomValue(Engine::Vector2 v) {
    return Engine::Random::Range(v.x, v.y);
}

void WowExtensions::Clamp(float& value, float min, float max) {
    if (value < min) value = min;
    // Tested after the lower bound, so max wins when the bounds are crossed: 5 with min 10 and max
    // 3 ends as 3.
    if (value > max) value = max;
}

float WowExtensions::Dot(const Engine::Transform* origin, const Engine::Transform* target) {
    if (!origin || !target) return 0;
    Engine::Vector3 to = target->GetPosition() - origin->GetPosition();
    to.y = 0;
    const float distance = to.Magnitude();
    // Guards the division below against a zero or tiny length.
    if (distance <= 0.00001f) return 0;
    to = to / distance;
    const Engine::Vector3 forward = origin->TransformDirection({0, 0, 1});
    // The forward vector is not flattened, so pitch shrinks the result: an origin tilted up by 60
    // degrees gives about 0.5 for a target straight ahead, not 1.
    return forward.x * to.x + forward.y * to.y + forward.z * to.z;
}

namespace {

// Needs a non-null transform; the callers check it first. Dropping the height difference keeps the
// look level: from (0, 5, 0) to (3, 1, 4) the direction is (3, 0, 4).
Engine::Quaternion HorizontalLook(const Engine::Transform* transform, Engine::Vector3 target) {
    const Engine::Vector3 at = transform->GetPosition();
    return Engine::Quaternion::LookRotation({target.x - at.x, 0, target.z - at.z});
}

} // namespace

void WowExtensions::HorizontalLookAt(Engine::Transform* transform, const Engine::Transform* target) {
    if (target) HorizontalLookAt(transform, target->GetPosition());
}

void WowExtensions::HorizontalLookAt(Engine::Transform* transform, Engine::Vector3 target) {
    if (transform) transform->SetRotation(HorizontalLook(transform, target));
}

void WowExtensions::HorizontalSoftLookAt(Engine::Transform* transform, const Engine::Transform* target,
                                         float rotationSpeed) {
    if (target) HorizontalSoftLookAt(transform, target->GetPosition(), rotationSpeed);
}

void WowExtensions::HorizontalSoftLookAt(Engine::Transform* transform, Engine::Vector3 target,
                                         float rotationSpeed) {
    if (!transform) return;
    // The step is a fraction of the remaining turn, not an angle: 0.02 s at speed 5 covers a tenth
    // of what is left, so the turn slows as it nears the target.
    transform->SetRotation(Engine::Quaternion::Slerp(transform->GetRotation(),
                                                     HorizontalLook(transform, target),
                                                     Engine::Time::DeltaTime() * rotationSpeed));
}

void WowExtensions::SoftLookAt(Engine::Transform* transform, const Engine::Transform* target,
                               float rotationSpeed) {
    if (target) SoftLookAt(transform, target->GetPosition(), rotationSpeed);
}

void WowExtensions::SoftLookAt(Engine::Transform* transform, Engine::Vector3 target, float rotationSpeed) {
    if (!transform) return;
    const Engine::Quaternion look = Engine::Quaternion::LookRotation(target - transform->GetPosition());
    transform->SetRotation(
        Engine::Quaternion::Slerp(transform->GetRotation(), look, Engine::Time::DeltaTime() * rotationSpeed));
    // Read back after the rotation is set, because the roll to remove is that of the blended
    // result.
    Engine::Vector3 angles = transform->GetLocalEulerAngles();
    angles.z = 0;
    transform->SetLocalEulerAngles(angles);
}

bool WowExtensions::IsReached(const Engine::NavMeshAgent* agent) {
    return agent && IsReached(agent, agent->destination);
}

bool WowExtensions::IsReached(const Engine::NavMeshAgent* agent, Engine::Vector3 target) {
    // This is the straight-line distance, height included, and not the length of the path left to
    // walk. A null agent has not reached anything.
    return agent && DistanceTo(agent->GetTransform(), target) <= agent->stoppingDistance;
}

} // namespace Infrastructure
