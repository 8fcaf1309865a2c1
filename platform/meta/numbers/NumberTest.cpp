/*
 * Lets a tester drive one number through button handlers and mirrors it in a label. The handlers
 * only change the number; the label follows through the change event subscribed in Awake and
 * removed in OnDestroy.
 */
#include "meta/numbers/NumberTest.h"

#include "Engine/Debug.h"
#include "meta/numbers/GSUINumberFormatter.h"

namespace VereRider {

Number* NumberTest::Coin() const {
    return _numberManager ? _numberManager->GetNumber(kNumberId) : nullptr;
}

void NumberTest::Awake() {
    if (!_numberManager) return;
    _numberManager->Init();
    // Subscribed after Init, so the label shows nothing of changes made during Init.
    if (Number* coin = Coin()) coin->OnChange.Add({this, &NumberTest::OnCoinChanged});
}

void NumberTest::OnDestroy() {
    if (Number* coin = Coin()) coin->OnChange.Remove({this, &NumberTest::OnCoinChanged});
}

void NumberTest::OnCoinChanged(const BigInteger&, const BigInteger& current) {
    if (auto* label = _textAmount.Get()) label->SetText(current.str());
}

void NumberTest::OnAddButton() {
    if (Number* coin = Coin()) coin->Add(1111);
}

void NumberTest::OnDoubleButton() {
    // The product is added to the amount: 2 becomes 100002, while 0 stays 0.
    if (Number* coin = Coin()) coin->Add(coin->amount * 50000);
}

void NumberTest::OnResetButton() {
    if (Number* coin = Coin()) coin->Set(0);
}

void NumberTest::OnSetButton() {
    Number* coin = Coin();
    auto* input = _inputField.Get();
    if (!coin || !input) return;
    std::string error;
    if (auto value = GSUINumberFormatter::GetBigIntegerFromString(input->GetText(), &error))
        coin->Set(*value);
    else
        Engine::Debug::LogWarning(error);
}

} // namespace VereRider
