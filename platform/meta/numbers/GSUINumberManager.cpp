/*
 * Keeps the named amounts and reports their changes twice, with old and new value on the number
 * itself and as a plain signal on the manager.
 */
#include "meta/numbers/GSUINumberManager.h"

namespace VereRider {

void Number::Add(const BigInteger& value) {
    // Copied before the change, since listeners get both values and must find the new one already
    // stored.
    const BigInteger previous = amount;
    amount += value;
    OnChange.Invoke(previous, amount);
}

void Number::Set(const BigInteger& value) {
    const BigInteger previous = amount;
    amount = value;
    OnChange.Invoke(previous, amount);
}

void GSUINumberManager::Init() {
    if (IsInit) return;
    IsInit = true;
    InitializeCurrencies();
}

void GSUINumberManager::InitializeCurrencies() {
    for (Number& number : resources)
        number.OnChange.Add({this, &GSUINumberManager::OnNumberChange});
}

void GSUINumberManager::OnNumberChange(const BigInteger&, const BigInteger&) {
    OnDataChanged.Invoke(this);
}

Number* GSUINumberManager::GetNumber(const std::string& id) {
    for (Number& number : resources) {
        if (number.id == id) return &number;
    }
    return nullptr;
}

} // namespace VereRider
