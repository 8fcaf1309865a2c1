#include "meta/numbers/GSUINumberManager.h"

namespace VereRider {

void Number::Add(const BigInteger& value) {
    const BigInteger previous = amount;
    amount += value;
    OnChange(previous, amount);
}

void Number::Set(const BigInteger& value) {
    const BigInteger previous = amount;
    amount = value;
    OnChange(previous, amount);
}

void GSUINumberManager::Init() {
    if (IsInit) return;
    IsInit = true;
    for (auto& number : resources)
        number.OnChange.Add({this, &GSUINumberManager::OnNumberChange});
}

Number* GSUINumberManager::GetNumber(const std::string& id) {
    for (auto& number : resources)
        if (number.id == id) return &number;
    return nullptr;
}

void GSUINumberManager::OnNumberChange(const BigInteger&, const BigInteger&) {
    OnDataChanged(this);
}

} // namespace VereRider
