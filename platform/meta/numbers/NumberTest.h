#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "meta/numbers/GSUINumberManager.h"

namespace VereRider {

// Buttons that change the number "coin" by hand; its label shows the plain amount.
class NumberTest : public Engine::Behaviour {
public:
    static constexpr const char* kNumberId = "coin";

    std::shared_ptr<GSUINumberManager> _numberManager;
    Engine::Ref<Engine::UI::Text> _textAmount;
    Engine::Ref<Engine::UI::InputField> _inputField;

    // "coin" += 1111.
    void OnAddButton();
    // "coin" += "coin" x 50000.
    void OnDoubleButton();
    void OnResetButton();
    // "coin" = the input field's text read as an amount; a text that does not read changes nothing.
    void OnSetButton();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCoinChanged(const BigInteger& previous, const BigInteger& current);
    Number* Coin() const;
};

} // namespace VereRider
