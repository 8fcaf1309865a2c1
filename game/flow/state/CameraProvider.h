#pragma once

#include <vector>

#include "Engine/Camera.h"
#include "Engine/CameraRig.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"
#include "kit/core/Singleton.h"

namespace Common::Providers {

// The level scene's cameras: the main camera, the player camera's shake, and the
// virtual cameras pointed at scene objects. Every operation acts on the scene's instance
// and does nothing without one.
class CameraProvider : public Utils::Singleton<CameraProvider> {
public:
    // Scene data.
    Engine::Ref<Engine::Camera> _mainCamera;
    std::vector<Engine::Ref<Engine::VirtualCamera>> _targetCameras;
    Engine::Ref<Engine::VirtualCamera> _playerCamera;
    Engine::Ref<Engine::CameraBrain> _brain;
    float _shakeAmplitude = 0.0f;
    float _shakeFrequency = 0.0f;
    float _shakeDuration = 0.0f;

    static Engine::Camera* MainCamera();
    // A 0 argument stands for the configured value.
    static void Shake(float amplitude = 0.0f, float frequency = 0.0f, float duration = 0.0f);
    static void SetBlendTime(float time);
    static void SetTarget(Engine::Transform* target);
    static void SetPlayerTarget(Engine::Transform* target);
    static void ShowPlayer();
    static void ShowTarget();

    static int TargetCameraIndex() { return _targetCameraIndex; }

protected:
    void Awake() override;

private:
    static void ResetShared();
    void ZeroPriorities();

    static inline Engine::Ref<Engine::CameraNoise> _playerNoise;
    static inline Engine::Tween _shakeTween;
    static inline int _targetCameraIndex = 0;
};

} // namespace Common::Providers
