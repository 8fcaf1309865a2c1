#pragma once

#include "Engine/Object.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"

namespace TessorinSDK {

// Sizes a text element's width to its content between a minimum and a maximum.
class TextWidthResizer : public Engine::UI::UIBehaviour {
public:
    // From the same object when left empty.
    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<Engine::UI::LayoutElement> _layoutElement;
    float _minWidth = 0.0f;
    float _maxWidth = 200.0f;

    void ResizeText();
    void SetWidth(float width);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::RectTransform> _rectTransform;
    bool _registered = false;
};

} // namespace TessorinSDK
