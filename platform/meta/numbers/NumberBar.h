#pragma once

#include <memory>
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

// Wires `label` on `object` to show the number `id` of `numbers` after `preText`: a handler that
// counts it and a bar that writes it, as the panel templates build them.
void BindNumberLabel(Engine::GameObject* object, Engine::UI::Text* label,
                     const std::shared_ptr<GSUINumberManager>& numbers, const std::string& id,
                     const std::string& preText);

} // namespace VereRider
