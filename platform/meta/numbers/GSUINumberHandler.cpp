/*
 * Follows one Number of the manager and turns each change into a short run of formatted texts.
 * OnEnable or Start subscribes to the number; its event reaches OnDataChanged, which starts a
 * coroutine that sends every step through Show to this handler's own OnChange.
 */
#include "meta/numbers/GSUINumberHandler.h"

#include "Engine/Time.h"
#include "meta/numbers/GSUINumberFormatter.h"

namespace VereRider {

Number* GSUINumberHandler::FindNumber() const {
    return _numberManager ? _numberManager->GetNumber(_numberType) : nullptr;
}

std::string GSUINumberHandler::GetNumberString() const {
    Number* number = FindNumber();
    // The 0 asks for the compact form whatever _maxDigit says; a missing number reads as "0".
    return GSUINumberFormatter::FormatNumber(number ? number->amount : BigInteger(0), 0);
}

void GSUINumberHandler::Subscribe(Number* number) {
    const Engine::Event<const BigInteger&, const BigInteger&>::Handler handler{
        this, &GSUINumberHandler::OnDataChanged};
    // Removing first keeps the handler registered once, however often enabling repeats.
    number->OnChange.Remove(handler);
    number->OnChange.Add(handler);
}

void GSUINumberHandler::OnEnable() {
    Number* number = FindNumber();
    // IsInit stays false when the number can't be found yet, and Start then makes a second
    // attempt.
    if (!number) return;
    IsInit = true;
    Subscribe(number);
    // Every enabling counts up from zero to the current amount.
    OnDataChanged(0, number->amount);
}

void GSUINumberHandler::Start() {
    if (IsInit) return;
    Number* number = FindNumber();
    if (!number) return;
    IsInit = true;
    Subscribe(number);
    OnDataChanged(0, number->amount);
}

void GSUINumberHandler::OnDisable() {
    if (Number* number = FindNumber()) number->OnChange.Remove({this, &GSUINumberHandler::OnDataChanged});
}

void GSUINumberHandler::OnDataChanged(const BigInteger& previous, const BigInteger& current) {
    // Two running count-ups would send their texts in turn, so the old one ends first.
    if (_countUp) StopCoroutine(_countUp);
    _countUp = StartCoroutine(AnimateVisibleAmount(Engine::Ref<GSUINumberHandler>(this), previous, current));
}

void GSUINumberHandler::Show(const BigInteger& value) {
    // Spares the formatting when nobody listens.
    if (OnChange.Empty()) return;
    OnChange.Invoke(GSUINumberFormatter::FormatNumber(value, _maxDigit));
}

// The amounts are taken by value because the event's references may be gone after the first yield.
Engine::Routine GSUINumberHandler::AnimateVisibleAmount(Engine::Ref<GSUINumberHandler> self, BigInteger start,
                                                        BigInteger target) {
    const BigInteger difference = target - start;
    const float duration = self->_animationDurationSeconds * 1000.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float t = elapsed / duration;
        // Smoothstep easing: a quarter of the time gives 0.15625, so k is 15.
        const float s = t * t * (3.0f - 2.0f * t);
        const int k = static_cast<int>(s * 100.0f);
        // Multiplied before dividing: a difference of 7 at 50 percent gives 3, while 7 / 100 would
        // already be 0.
        self->Show(start + difference * k / 100);
        elapsed += Engine::Time::DeltaTime() * 1000.0f;
        co_yield nullptr;
        if (!self) co_return;
    }
    // Lands exactly on the target, and is the single step when the duration is zero.
    self->Show(target);
}

} // namespace VereRider
