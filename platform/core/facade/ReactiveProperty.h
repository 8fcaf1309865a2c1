#pragma once

#include <utility>

#include "Engine/Debug.h"
#include "Engine/Event.h"

namespace TessorinSDK {

template <class T> class IReactiveProperty {
public:
    using Subscriber = Engine::Delegate<void(T)>;

    virtual ~IReactiveProperty() = default;
    virtual T Value() const = 0;
    virtual void Subscribe(const Subscriber& subscriber, bool triggerUponSubscription) = 0;
    virtual void Unsubscribe(const Subscriber& subscriber) = 0;
};

// A value that tells its subscribers, in subscription order, when it changes.
// Main thread only. A subscriber's identity is its delegate's: the same function on
// the same object, or copies of one delegate made from a lambda.
template <class T> class ReactiveProperty : public IReactiveProperty<T> {
public:
    using Subscriber = typename IReactiveProperty<T>::Subscriber;

    // Subscribed to directly, this event does not refuse duplicates.
    Engine::Event<T> OnValueChanged;

    ReactiveProperty() { SetValue(T{}); }
    explicit ReactiveProperty(T value) : _value(std::move(value)) {}
    ~ReactiveProperty() override = default;

    T Value() const override { return _value; }
    // Equal values are no change; otherwise every subscriber sees the new value stored.
    void SetValue(T value) {
        if (value == _value) return;
        _value = std::move(value);
        OnValueChanged.Invoke(_value);
    }

    void Subscribe(const Subscriber& subscriber, bool triggerUponSubscription) override {
        if (Holds(subscriber)) {
            Engine::Debug::LogWarning("Can not subscribe same subscriber twice");
            return;
        }
        // A null subscriber is no subscription: raising it would fail.
        if (!subscriber) return;
        OnValueChanged.Add(subscriber);
        if (triggerUponSubscription) subscriber(_value);
    }

    void Unsubscribe(const Subscriber& subscriber) override { OnValueChanged.Remove(subscriber); }

private:
    // The event has no lookup; removing from a copy (which shares the list until
    // it changes) answers whether the subscriber is there and leaves the event alone.
    bool Holds(const Subscriber& subscriber) const {
        Engine::Event<T> probe = OnValueChanged;
        return probe.Remove(subscriber);
    }

    T _value{};
};

} // namespace TessorinSDK
