/*
 * Declares a component that ties a number's change event to a scale tween, subscribed only while
 * enabled.
 */
#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "core/ui/AnimationTween.h"
#include "meta/numbers/GSUINumberManager.h"

namespace VereRider {

// Pulses its object's scale on every change of its number.
class NumberPulsating : public Engine::Behaviour {
public:
    using EaseType = TessorinSDK::AnimationTween::EaseType;

    std::shared_ptr<GSUINumberManager> _numberManager;
    // Picks both the number and the tween key, so it must not change between OnEnable and
    // OnDisable, which looks both up again.
    std::string _numberType;
    Engine::Ref<TessorinSDK::AnimationTween> _animationTween;
    float _scaleUpDuration = 0.6f;
    float _scaleDownDuration = 0.6f;
    // Set as an absolute local scale: an object resting at 2 needs 2 here.
    Engine::Vector3 _originalScale{1, 1, 1};
    Engine::Vector3 _pulseScale{1.15f, 1.15f, 1.15f};
    EaseType _easeOutType = EaseType::Elastic;
    EaseType _easeInType = EaseType::Elastic;

    std::string _animationKey() const { return _numberType + "_Pulse"; }

    void OnDataChanged(const BigInteger& previous, const BigInteger& current);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Number* FindNumber() const;
    void SetScale(Engine::Vector3 scale);
};

} // namespace VereRider
