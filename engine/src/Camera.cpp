/*
 * Lists every camera in the Runtime, finds the main one by tag, and converts points between
 * screen, viewport and world. Screen conversions only scale by the screen size and leave the rest
 * to the viewport ones, where 0 to 1 spans the view and 0.5 is its centre.
 */
#include "Engine/Camera.h"

#include <algorithm>
#include <string>

#include "Engine/GameObject.h"
#include "Engine/Screen.h"
#include "Engine/Transform.h"
#include "Runtime.h"

namespace Engine {

namespace {
const std::string kMainCameraTag = "MainCamera";
} // namespace

// Cameras are few: looking among them, rather than walking every object for the tag, keeps
// this cheap enough for once a frame.
Camera::Camera() {
    if (auto* rt = detail::Runtime::Current()) rt->cameras.push_back(this);
}

Camera::Camera(const Camera& other)
    : Behaviour(other), _orthographic(other._orthographic), _orthographicSize(other._orthographicSize) {
    // Copying does not run the default constructor, so a copy has to enter itself in the list.
    if (auto* rt = detail::Runtime::Current()) rt->cameras.push_back(this);
}

Camera::~Camera() {
    // Main dereferences each listed pointer, so a camera must leave the list before its memory
    // goes.
    if (auto* rt = detail::Runtime::Current()) std::erase(rt->cameras, this);
}

Camera* Camera::Main() {
    auto* rt = detail::Runtime::Current();
    if (!rt) return nullptr;
    // The first made of the active scene objects tagged so, as a walk of the scene would find it.
    Camera* found = nullptr;
    for (Camera* c : rt->cameras) {
        GameObject* o = c->GetGameObject();
        if (!c->IsAlive() || !c->IsEnabled() || !o || !o->IsAlive() || o->IsTemplate() ||
            !o->CompareTag(kMainCameraTag) || !rt->InLoadedScene(*o, false))
            continue;
        const GameObject* best = found ? found->GetGameObject() : nullptr;
        // The lowest object id wins, and between two cameras on one object the lower camera id, so
        // the order of the list does not matter. When found is null the first test decides and
        // best is not dereferenced.
        if (!found || o->GetInstanceID() < best->GetInstanceID() ||
            (o == best && c->GetInstanceID() < found->GetInstanceID()))
            found = c;
    }
    return found;
}

float Camera::GetAspect() const {
    // Casting before dividing keeps the fraction: 1920 by 1080 gives about 1.78, not 1.
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float halfHeight = _orthographicSize;
    float halfWidth = halfHeight * GetAspect();
    // Maps 0..1 to -1..1 and scales by the half extents: with size 5 and aspect 2, viewport x 0.75
    // lies 0.5 * 10 = 5 units right of the centre. The z value passes through as depth along the
    // camera's own axis.
    Vector3 local((viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z);
    const Transform* t = GetTransform();
    return t->GetPosition() + t->GetRotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(Screen::Width()),
                                 screen.y / static_cast<float>(Screen::Height()), screen.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = GetTransform();
    // Undoes the translation first and the rotation second, the reverse of ViewportToWorldPoint. A
    // local x of 5 then returns to 5 / 20 + 0.5 = 0.75.
    Vector3 local = t->GetRotation().Inverse() * (world - t->GetPosition());
    float halfHeight = _orthographicSize;
    float halfWidth = halfHeight * GetAspect();
    return {local.x / (2 * halfWidth) + 0.5f, local.y / (2 * halfHeight) + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

} // namespace Engine
