/*
 * Holds a value and calls its subscribers when it changes, keeping their delegates in an immutable
 * list behind an atomic shared pointer. Subscribe and Unsubscribe build a changed copy and swap it
 * in, while the setter loads the pointer once and walks that list, so a callback may alter
 * subscriptions without disturbing the walk. The atomic pointer covers the list alone; _value is a
 * plain member.
 */
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Engine/Debug.h"
#include "Engine/Event.h"

namespace FelsorSDK::Actions::ReactiveProperty {

template <class T> class IReactiveProperty {
public:
    using Subscriber = Engine::Delegate<void(T)>;
    virtual ~IReactiveProperty() = default;
    virtual const T& Value() const = 0;
    virtual void Subscribe(const Subscriber& subscriber, bool triggerUponSubscription) = 0;
    virtual void Unsubscribe(const Subscriber& subscriber) = 0;
};

// An observable value in memory: subscribers hear each change, in subscription order.
template <class T> class ReactiveProperty : public IReactiveProperty<T> {
public:
    using Subscriber = typename IReactiveProperty<T>::Subscriber;
    using List = std::vector<Subscriber>;

    ReactiveProperty() { Value(T{}); }
    explicit ReactiveProperty(T initialValue) : _value(std::move(initialValue)) {}

    const T& Value() const override { return _value; }
    void Value(T value) {
        // Setting an equal value notifies no one, so T needs operator==.
        if (_value == value) return;
        _value = std::move(value);
        // A subscriber removed during the walk still gets this change, and one added during it
        // waits for the next.
        auto subscribers = OnValueChanged.load();
        if (!subscribers) return;
        for (const auto& subscriber : *subscribers)
            subscriber(_value);
    }

private:
    void Subscribe(const Subscriber& subscriber, bool triggerUponSubscription) override {
        if (!subscriber) return;
        bool added = false;
        Swap([&](const List* current) -> std::shared_ptr<const List> {
            // Reset on each attempt, since a failed swap runs this lambda again.
            added = false;
            if (current) {
                for (const auto& held : *current)
                    if (held == subscriber) return nullptr;
            }
            auto next = std::make_shared<List>(current ? *current : List());
            next->push_back(subscriber);
            added = true;
            return next;
        });
        if (!added) {
            Engine::Debug::LogWarning("Can not subscribe same subscriber twice");
            return;
        }
        if (triggerUponSubscription) subscriber(_value);
    }
    void Unsubscribe(const Subscriber& subscriber) override {
        if (!subscriber) return;
        Swap([&](const List* current) -> std::shared_ptr<const List> {
            if (!current) return nullptr;
            auto next = std::make_shared<List>(*current);
            for (auto it = next->begin(); it != next->end(); ++it)
                if (*it == subscriber) {
                    // Erasing invalidates the iterator, so the loop ends here; Subscribe refuses
                    // duplicates, so there is no second match.
                    next->erase(it);
                    return next;
                }
            return nullptr;
        });
    }

    // Replaces the subscriber list in one atomic swap, retried when another thread swapped first;
    // `make` returns nullptr to leave the list as it is.
    template <class F> void Swap(F&& make) {
        auto current = OnValueChanged.load();
        for (;;) {
            auto next = make(current.get());
            if (!next) return;
            // A failed exchange reloads `current`, so the next pass builds on the newest list.
            if (OnValueChanged.compare_exchange_weak(current, next)) return;
        }
    }

    T _value{};
    // Null until the first subscription.
    std::atomic<std::shared_ptr<const List>> OnValueChanged;
};

} // namespace FelsorSDK::Actions::ReactiveProperty
