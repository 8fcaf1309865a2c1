#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Camera.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"

namespace Gameplay::Tutorials {

// Turns a world-space label upside up again when its target's heading turns it away from the camera.
class CanvasRotator : public Engine::Behaviour {
public:
    // Template data.
    Engine::Ref<Engine::Transform> _myTransform;
    Engine::Ref<Engine::Transform> _target;
    float _rotateTime = 0.3f;

    // Whether a target yaw reads up for a camera yaw (degrees).
    static bool IsUp(float targetYaw, float cameraYaw);
    bool Up() const { return _isUp; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool _isUp = false;
    Engine::Ref<Engine::Camera> _mainCamera;
    Engine::Ref<Engine::Transform> _cameraTransform;
};

} // namespace Gameplay::Tutorials
