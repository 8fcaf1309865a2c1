#include "Engine/Camera.h"

#include "Engine/GameObject.h"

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

} // namespace Engine
