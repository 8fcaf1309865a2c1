#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"

namespace Engine {

// Shake of a virtual camera: a smooth offset whose size is the amplitude gain and
// whose speed is the frequency gain (cycles per second of game time). Zero gain, no offset.
class CameraNoise : public Behaviour {
public:
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;

    // This frame's offset (x, y); its length never exceeds amplitudeGain.
    Vector3 Offset() const;

protected:
    void Update() override;

private:
    // Accumulated, so a change of frequency does not jump the offset.
    double _phase = 0.0;
};

// A placement the camera brain can take: its own position, or its follow target's
// (x, y) at its own depth, plus the offset of a CameraNoise on the same object.
class VirtualCamera : public Behaviour {
public:
    int priority = 0;
    Ref<Transform> follow;
    // Kept for scene code; an orthographic 2D view does not turn towards it.
    Ref<Transform> lookAt;

    Vector3 StatePosition() const;
};

// On the real camera: each late update it moves its object to the live virtual
// camera of highest priority (the earliest found on a tie), blending over
// defaultBlendTime seconds of game time when the choice changes.
class CameraBrain : public Behaviour {
public:
    float defaultBlendTime = 2.0f;

    VirtualCamera* ActiveCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blendLeft > 0.0f; }

protected:
    void LateUpdate() override;

private:
    Ref<VirtualCamera> _active;
    Vector3 _blendFrom;
    float _blendLength = 0.0f;
    float _blendLeft = 0.0f;
};

} // namespace Engine
