#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"

namespace Engine {

// A camera; the main one is the first enabled camera tagged "MainCamera".
class Camera : public Behaviour {
public:
    static Camera* Main();

    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    bool IsOrthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the view's height in world units.
    float GetOrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Width over height of the view: the screen's (Screen::Width / Screen::Height).
    float GetAspect() const;

    // Orthographic projection over the whole screen, from the camera's position and
    // rotation. Screen points are pixels from the bottom left, viewport points 0..1;
    // z is the distance in front of the camera in both.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    bool _orthographic = true;
    float _orthographicSize = 5.0f;
};

} // namespace Engine
