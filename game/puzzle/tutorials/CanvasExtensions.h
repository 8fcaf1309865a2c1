#pragma once

#include "Engine/Math.h"
#include "Engine/UI/Canvas.h"

namespace Gameplay::Tutorials {

class CanvasExtensions {
public:
    CanvasExtensions() = delete;
    // Canvas units from the canvas's lower-left corner to world space; all zeros for no canvas
    // or one whose transform is not a rect transform.
    static Engine::Matrix4x4 GetCanvasMatrix(const Engine::UI::Canvas* canvas);
};

} // namespace Gameplay::Tutorials
