#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"
#include "puzzle/resources/CoinRewardView.h"

namespace UI::Windows {

// A window's label as the coin reward view writes it.
class TextElement : public Engine::Behaviour, public Gameplay::ITextElement {
public:
    Engine::Ref<Engine::UI::Text> _text;

    void SetText(const std::string& text) override {
        if (_text) _text->SetText(text);
    }
    std::string GetText() const override { return _text ? _text->GetText() : std::string(); }
};

} // namespace UI::Windows
