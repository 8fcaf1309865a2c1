#pragma once

#include "Engine/Behaviour.h"

namespace Engine {

// A camera; the main one is the first enabled camera tagged "MainCamera".
class Camera : public Behaviour {
public:
    static Camera* Main();

    bool IsOrthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the view's height in world units.
    float GetOrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }

private:
    bool _orthographic = true;
    float _orthographicSize = 5.0f;
};

} // namespace Engine
