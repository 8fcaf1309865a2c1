#pragma once

#include "Engine/Behaviour.h"

namespace Utils {

// A pulse between the absolute scales 1 and `_scaleAmount`, frame by frame while switched on.
class ScaleUpDown : public Engine::Behaviour {
public:
    // Scene data.
    float _scaleAmount = 1.2f;
    float _scaleSpeed = 1.0f;
    bool _scaleByStart = false;
    // The badge that owns the pulse switches it directly.
    bool _isScaling = false;
    bool _isScalingUp = true;

    void StartScaling() { _isScaling = true; }
    void StopScaling() { _isScaling = false; }
    void EnableScaling(bool flag) { _isScaling = flag; }
    bool IsScaling() const { return _isScaling; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Transform* _transform = nullptr;
};

} // namespace Utils
