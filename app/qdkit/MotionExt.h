#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Rigidbody2D.h"
#include "Engine/Transform.h"
#include "kit/core/FullTypeName.h"
#include "qdkit/TimeSpans.h"

namespace QDKit::Extentions {

// 2D rotation and aiming of objects and bodies, delayed activation, a short span text, a typed
// copy and colour inversions. Angles in degrees; a missing object or body leaves everything as it
// is (and an angle of 0).
struct MotionExt {
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;

    // Counter-clockwise.
    static Engine::Vector2 Rotate(Engine::Vector2 v, float degrees);
    // Turns the object's up side toward the target by at most rotSpeed degrees.
    static void LookAt2D(Engine::Transform* transform, Engine::Transform* lookAt, float rotSpeed);
    // Forward along lookAt, up the world forward axis, then x and y dropped (not renormalised).
    static void LookRotation2D(Engine::Transform* transform, Engine::Vector3 lookAt);
    // Turns the body, through its rotation move, to face the target along its x axis.
    static void LookAt2D(Engine::Rigidbody2D* rb, Engine::Transform* lookAt);
    static float LookAt2D_Angle(Engine::Transform* t, Engine::Vector3 lookAt);
    // The z angle in [0, 360) of the rotation facing the target with the body's own up.
    static float LookAt2D_Angle(Engine::Rigidbody2D* rb, Engine::Transform* lookAt);
    // The angle to turn, in the horizontal plane, to face the target.
    static float AngleToLookAt(Engine::Transform* t, Engine::Transform* lookAt);
    static void Translate(Engine::Rigidbody2D* rb, Engine::Vector2 move);
    // After `delay` seconds of game time; a delay of 0 applies on the next frame.
    static void SetActive(Engine::GameObject* go, bool state, float delay);
    // Hours (days dropped), minutes and seconds without leading zeros: "1:5", "3", "1:0:5".
    static std::string ToStringFormatted(TimeSpan ts);
    // Stores thisObj in objectTo when both are of the same dynamic type; otherwise logs
    // "Settings type is invalid! (Need <type>)" and leaves objectTo.
    template <class T, class U>
    static void CopyConvertedTo(const std::shared_ptr<U>& thisObj, std::shared_ptr<T>& objectTo) {
        if (!thisObj || !objectTo || typeid(*thisObj) != typeid(*objectTo)) {
            Engine::Debug::LogError("Settings type is invalid! (Need " +
                                    FelsorSDK::FullTypeName(objectTo ? typeid(*objectTo) : typeid(T)) + ")");
            return;
        }
        objectTo = std::dynamic_pointer_cast<T>(thisObj);
    }
    // Alpha becomes 1.
    static Engine::Color Inverted(Engine::Color c);
    static Engine::Color InvertedBW(Engine::Color c);

    // The angle between two rotations: 2·acos of the capped |dot|, 0 above 0.999999.
    static float AngleBetween(Engine::Quaternion a, Engine::Quaternion b);
};

} // namespace QDKit::Extentions
