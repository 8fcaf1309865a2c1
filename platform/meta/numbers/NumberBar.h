#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"
#include "meta/numbers/GSUINumberHandler.h"

namespace VereRider {

// Writes its handler's text into a label between a prefix and a suffix.
class NumberBar : public Engine::Behaviour {
public:
    Engine::Ref<GSUINumberHandler> _numberHandler;
    Engine::Ref<Engine::UI::Text> _textAmount;
    std::string _preText;
    std::string _postText;

    void OnChanged(const std::string& text);

protected:
    void Start() override { Attach(); }
    void OnEnable() override { Attach(); }
    void OnDisable() override;

private:
    void Attach();
};

} // namespace VereRider
