/*
 * Builds a canvas-to-world matrix by composing an inverse scale and a corner shift with the rect
 * transform's own matrix.
 */
#include "puzzle/tutorials/CanvasExtensions.h"

#include "Engine/UI/RectTransform.h"

namespace Gameplay::Tutorials {

Engine::Matrix4x4 CanvasExtensions::GetCanvasMatrix(const Engine::UI::Canvas* canvas) {
    Engine::Matrix4x4 zero;
    for (float& value : zero.m)
        value = 0;
    if (!canvas) return zero;
    const auto* rect = dynamic_cast<const Engine::UI::RectTransform*>(canvas->GetTransform());
    if (!rect) return zero;
    const Engine::Rect size = rect->GetRect();
    const float lossy = rect->GetLossyScale().x;
    const float inverse = lossy != 0 ? 1.0f / lossy : 0.0f;
    const Engine::Matrix4x4 corner =
        Engine::Matrix4x4::TRS({-size.width / 2, -size.height / 2, 0}, Engine::Quaternion(), {1, 1, 1});
    const Engine::Matrix4x4 scale =
        Engine::Matrix4x4::TRS({0, 0, 0}, Engine::Quaternion(), {inverse, inverse, inverse});
    // Applied right to left: with lossy scale 2 and width 800, an input x of 200 becomes 100, then
    // -300 from the centre, then world space.
    return rect->LocalToWorldMatrix() * corner * scale;
}

} // namespace Gameplay::Tutorials
