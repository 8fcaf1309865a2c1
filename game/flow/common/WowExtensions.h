#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Component.h"
#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/NavMeshAgent.h"
#include "Engine/Random.h"
#include "Engine/Routine.h"
#include "Engine/Transform.h"
#include "flow/state/DataValueSavable.h"

namespace Infrastructure {

// Small helpers the game's scripts share.
class WowExtensions {
public:
    WowExtensions() = delete;

    static void Activate(Engine::Component* component);
    static void Activate(Engine::GameObject* object);
    static void Deactivate(Engine::Component* component);
    static void Deactivate(Engine::GameObject* object);

    // Stops each child's tweens; immediate destroys last child first at once, otherwise first
    // child first at the end of the frame.
    static void DestroyChildren(Engine::Transform* transform, bool immediate = false);
    // Stops the routine on the component that runs it; nothing when either is absent.
    static void Stop(const Engine::Coroutine& routine, Engine::Behaviour* owner);

    // Plain digits below 10000; else the leading one to three digits, cut, and a letter per three
    // digits. The int form reads a negative value as its 64-bit two's complement.
    static std::string ToShortString(int value);
    static std::string ToShortString(uint64_t value);

    // The layer's bit (layer mod 32) is set in the mask.
    static bool Contains(int mask, int layer);

    static float DistanceTo(Engine::Vector3 from, Engine::Vector3 to);
    static float DistanceTo(const Engine::Transform* from, Engine::Vector3 to);
    static float DistanceTo(const Engine::Transform* from, const Engine::Transform* to);
    static float DistanceTo(const Engine::Component* from, const Engine::Transform* to);
    static float DistanceTo(const Engine::Component* from, Engine::Vector3 to);
    static float SqrDistanceTo(Engine::Vector3 from, Engine::Vector3 to);
    static float SqrDistanceTo(const Engine::Transform* from, Engine::Vector3 to);
    static float SqrDistanceTo(const Engine::Transform* from, const Engine::Transform* to);
    static float SqrDistanceTo(const Engine::Component* from, const Engine::Transform* to);
    static float SqrDistanceTo(const Engine::Component* from, Engine::Vector3 to);

    // Faces the target in the horizontal plane: the look rotation of (dx, 0, dz).
    static void HorizontalLookAt(Engine::Transform* transform, const Engine::Transform* target);
    static void HorizontalLookAt(Engine::Transform* transform, Engine::Vector3 target);
    // Turns toward that horizontal look rotation by frame time x rotationSpeed.
    static void HorizontalSoftLookAt(Engine::Transform* transform, const Engine::Transform* target,
                                     float rotationSpeed);
    static void HorizontalSoftLookAt(Engine::Transform* transform, Engine::Vector3 target,
                                     float rotationSpeed);
    // The same toward the full direction, then the local z angle set to 0.
    static void SoftLookAt(Engine::Transform* transform, const Engine::Transform* target,
                           float rotationSpeed);
    static void SoftLookAt(Engine::Transform* transform, Engine::Vector3 target, float rotationSpeed);

    // The agent is within its stopping distance of its destination, or of the target.
    static bool IsReached(const Engine::NavMeshAgent* agent);
    static bool IsReached(const Engine::NavMeshAgent* agent, Engine::Vector3 target);

    // The point lies in the x-z rectangle of the given sides around the centre (edges included).
    static bool IsIntersection(Engine::Vector3 point, Engine::Vector3 center, float borderX, float borderZ);
    static Engine::Vector3 GenerateRandomPosition(Engine::Vector3 center, float borderX, float borderZ);

    static Engine::Vector2 ToXZVector2(Engine::Vector3 v) { return {v.x, v.z}; }
    static Engine::Vector3 ToXZVector3(Engine::Vector2 v) { return {v.x, 0, v.y}; }
    static Engine::Vector3 ToXZVector3(Vector2Int v) {
        return {static_cast<float>(v.x), 0, static_cast<float>(v.y)};
    }
    static Engine::Vector3 XZOnly(Engine::Vector3 v) { return {v.x, 0, v.z}; }

    // In [x, y), or [x, y] with includeMax; an empty range gives its lower bound.
    static int RandomIntValue(Vector2Int v, bool includeMax = false);
    // In [ceiling(x), floor(y)].
    static int RandomIntValue(Engine::Vector2 v);
    static float RandomValue(Vector2Int v);
    static float RandomValue(Engine::Vector2 v);

    // An element at a uniform random index; T's default for an empty sequence.
    template <class T> static T GetRandomElement(const std::vector<T>& items) {
        if (items.empty()) return T{};
        return items[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(items.size())))];
    }
    template <class T> static T GetRandomElement(const std::vector<T>* items) {
        return items ? GetRandomElement(*items) : T{};
    }

    template <class T> static T& With(T& self, const std::function<void(T&)>& action) {
        if (action) action(self);
        return self;
    }
    template <class T> static T& With(T& self, const std::function<void(T&)>& action, bool condition) {
        if (action && condition) action(self);
        return self;
    }
    // The condition is asked even when there is no action.
    template <class T>
    static T& With(T& self, const std::function<void(T&)>& action, const std::function<bool()>& condition) {
        const bool holds = condition ? condition() : false;
        if (action && holds) action(self);
        return self;
    }

    // 1 above 0, otherwise -1 (0 gives -1).
    static int Sign(float value) { return value > 0 ? 1 : -1; }
    static int Sign(bool value) { return value ? 1 : -1; }
    static int ToInt(bool value) { return value ? 1 : 0; }
    static bool IsEven(int value) { return (value & 1) == 0; }
    static void Clamp(float& value, float min, float max);
    // The origin's forward direction against the unit horizontal direction to the target; 0 when
    // they are (nearly) at the same horizontal place.
    static float Dot(const Engine::Transform* origin, const Engine::Transform* target);
};

} // namespace Infrastructure
