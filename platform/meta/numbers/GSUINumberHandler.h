#pragma once

#include <limits>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "meta/numbers/GSUINumberManager.h"

namespace VereRider {

// Counts its number's shown value towards each new amount over a short time and hands out
// each step as text.
class GSUINumberHandler : public Engine::Behaviour {
public:
    std::shared_ptr<GSUINumberManager> _numberManager;
    std::string _numberType;
    float _animationDurationSeconds = 0.2f;
    int _maxDigit = std::numeric_limits<int>::max();
    bool IsInit = false;
    // The formatted text of every shown step.
    Engine::Event<const std::string&> OnChange;

    // The compact text of the number's current amount.
    std::string GetNumberString() const;

    // Restarts the count-up from `previous` to `current`.
    void OnDataChanged(const BigInteger& previous, const BigInteger& current);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Number* FindNumber() const;
    void Subscribe(Number* number);
    void Show(const BigInteger& value);
    static Engine::Routine AnimateVisibleAmount(Engine::Ref<GSUINumberHandler> self, BigInteger start,
                                                BigInteger target);

    Engine::Coroutine _countUp;
};

} // namespace VereRider
