/*
 * Plays a two-part scale animation when a number changes. Enabling subscribes to the number's
 * change event, a change starts the grow tween, and that tween's completion starts the shrink
 * tween under the same key. Disabling stops that key and unsubscribes.
 */
#include "meta/numbers/NumberPulsating.h"

#include "Engine/Transform.h"

namespace VereRider {

Number* NumberPulsating::FindNumber() const {
    return _numberManager ? _numberManager->GetNumber(_numberType) : nullptr;
}

void NumberPulsating::OnEnable() {
    Number* number = FindNumber();
    if (!number) return;
    const Engine::Event<const BigInteger&, const BigInteger&>::Handler handler{
        this, &NumberPulsating::OnDataChanged};
    // Removing first keeps a single subscription when OnEnable runs twice with no OnDisable
    // between.
    number->OnChange.Remove(handler);
    number->OnChange.Add(handler);
}

void NumberPulsating::OnDisable() {
    if (auto* tween = _animationTween.Get()) tween->StopTween(_animationKey());
    if (Number* number = FindNumber()) number->OnChange.Remove({this, &NumberPulsating::OnDataChanged});
}

void NumberPulsating::SetScale(Engine::Vector3 scale) {
    GetTransform()->SetLocalScale(scale);
}

void NumberPulsating::OnDataChanged(const BigInteger&, const BigInteger&) {
    auto* tween = _animationTween.Get();
    if (!tween) return;
    const std::string key = _animationKey();
    // A change in mid-pulse stops the running tween and begins again from _originalScale, so quick
    // changes do not stack.
    tween->StopTween(key);
    Engine::Ref<NumberPulsating> self(this);
    tween->AnimateVector3(
        key, _originalScale, _pulseScale, _scaleUpDuration,
        [self](Engine::Vector3 v) {
            // The component may be gone by the time a tween step arrives.
            if (self) self->SetScale(v);
        },
        [self, key] {
            if (!self) return;
            if (auto* t = self->_animationTween.Get())
                t->AnimateVector3(
                    key, self->_pulseScale, self->_originalScale, self->_scaleDownDuration,
                    [self](Engine::Vector3 v) {
                        if (self) self->SetScale(v);
                    },
                    nullptr, self->_easeInType);
        },
        _easeOutType);
}

} // namespace VereRider
