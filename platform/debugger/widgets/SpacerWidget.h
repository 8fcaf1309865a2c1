/*
 * Declares a widget that only takes up height, and the input that carries that height.
 */
#pragma once

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine::UI {
class RectTransform;
}

namespace TessorinSDK::Debugger {

struct SpacerInputData : InputData {
    SpacerInputData() = default;
    // Explicit, so a bare number is not silently turned into a spacer input.
    explicit SpacerInputData(float height) : height(height) {}
    float height = 0;
};

// Empty vertical space.
class SpacerWidget : public Widget {
public:
    Engine::Ref<Engine::UI::RectTransform> _rectTransform;

    void Initialize(std::shared_ptr<InputData> data) override;
};

} // namespace TessorinSDK::Debugger
