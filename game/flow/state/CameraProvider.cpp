/*
 * Drives the camera rig through static calls that look up the scene's single instance, then aim
 * cameras by setting follow and look-at, or choose one by raising its priority. SetTarget moves a
 * shared index on and aims the camera at that slot; ShowTarget raises the same slot, so aim first
 * and show second. The index, the noise and the shake tween are static and outlive an instance.
 */
#include "flow/state/CameraProvider.h"

#include "Engine/Application.h"

namespace Common::Providers {

// The function-local static makes the registration run once, however many entry points call this
// first.
void CameraProvider::ResetShared() {
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        _playerNoise = nullptr;
                                        _shakeTween = {};
                                        _targetCameraIndex = 0;
                                    }),
                                    true);
    (void)registered;
}

void CameraProvider::Awake() {
    ResetShared();
    Singleton::Awake();
    // A duplicate instance stops here, so it cannot replace the shared noise with its own.
    if (Instance() != this) return;
    _playerNoise = _playerCamera ? _playerCamera->GetComponent<Engine::CameraNoise>() : nullptr;
}

Engine::Camera* CameraProvider::MainCamera() {
    auto* self = Instance();
    return self ? self->_mainCamera.Get() : nullptr;
}

void CameraProvider::Shake(float amplitude, float frequency, float duration) {
    ResetShared();
    auto* self = Instance();
    if (self == nullptr) return;
    if (amplitude == 0.0f) amplitude = self->_shakeAmplitude;
    if (frequency == 0.0f) frequency = self->_shakeFrequency;
    if (duration == 0.0f) duration = self->_shakeDuration;
    // The callbacks capture this copy, so a shake in progress stays with the noise it began on
    // even if the shared one changes.
    Engine::Ref<Engine::CameraNoise> noise = _playerNoise;
    if (!noise) return;
    noise->frequencyGain = frequency;
    _shakeTween.Stop();
    auto set = [noise](float value) {
        if (noise) noise->amplitudeGain = value;
    };
    // Half the time rises from 0 to the amplitude and half falls back: a duration of 0.4 gives 0.2
    // each way.
    const float half = duration * 0.5f;
    _shakeTween =
        Engine::Tweens::Float([] { return 0.0f; }, set, amplitude, half, noise.Get())
            .WhenDone([noise, set, amplitude, half] {
                if (!noise) return;
                Engine::Tweens::Float([amplitude] { return amplitude; }, set, 0.0f, half, noise.Get());
            });
}

void CameraProvider::SetBlendTime(float time) {
    auto* self = Instance();
    if (self && self->_brain) self->_brain->defaultBlendTime = time;
}

void CameraProvider::SetTarget(Engine::Transform* target) {
    ResetShared();
    auto* self = Instance();
    if (self == nullptr) return;
    const int count = static_cast<int>(self->_targetCameras.size());
    // No target cameras: nothing to point, and no index to wrap around.
    if (count == 0) return;
    // Steps before use: with three cameras and the index at 0, successive calls aim 1, 2, then 0.
    if (++_targetCameraIndex >= count) _targetCameraIndex = 0;
    if (auto& camera = self->_targetCameras[_targetCameraIndex]) {
        camera->follow = target;
        camera->lookAt = target;
    }
}

void CameraProvider::SetPlayerTarget(Engine::Transform* target) {
    auto* self = Instance();
    if (self == nullptr || !self->_playerCamera) return;
    self->_playerCamera->follow = target;
    self->_playerCamera->lookAt = target;
}

void CameraProvider::ZeroPriorities() {
    for (auto& camera : _targetCameras)
        if (camera) camera->priority = 0;
    if (_playerCamera) _playerCamera->priority = 0;
}

void CameraProvider::ShowPlayer() {
    auto* self = Instance();
    if (self == nullptr) return;
    self->ZeroPriorities();
    if (self->_playerCamera) self->_playerCamera->priority = 1;
}

void CameraProvider::ShowTarget() {
    ResetShared();
    auto* self = Instance();
    if (self == nullptr) return;
    self->ZeroPriorities();
    // The static index can exceed a shorter list in a later scene, hence the bound check.
    if (_targetCameraIndex < static_cast<int>(self->_targetCameras.size()))
        if (auto& camera = self->_targetCameras[_targetCameraIndex]) camera->priority = 1;
}

} // namespace Common::Providers
