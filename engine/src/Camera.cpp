#include "Engine/Camera.h"

#include "Engine/GameObject.h"
#include "Engine/Screen.h"
#include "Engine/Transform.h"

namespace Engine {

Camera* Camera::Main() {
    Camera* found = nullptr;
    GameObject::VisitSceneObjects(false, false, [&](GameObject& o) {
        if (!o.CompareTag("MainCamera")) return true;
        for (auto* c : o.GetComponents<Camera>())
            if (c->IsEnabled()) {
                found = c;
                return false;
            }
        return true;
    });
    return found;
}

float Camera::GetAspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float halfHeight = _orthographicSize;
    float halfWidth = halfHeight * GetAspect();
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
