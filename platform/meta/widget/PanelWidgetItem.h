#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace TessorinSDK {

// Base of the floating coin widget's items: a text label over a background.
class PanelWidgetItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Text> _textContent;
    Engine::Ref<Engine::UI::Image> _background;

    // Sets the label's text and the background's picture.
    void SetData(const std::string& text, Engine::UI::SpriteRef background);

protected:
    // Writes the label when there is one.
    void SetText(const std::string& text);
};

} // namespace TessorinSDK
