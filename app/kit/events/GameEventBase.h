#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Event.h"
#include "Engine/ScriptableObject.h"
#include "Engine/TypeName.h"

namespace FelsorSDK::Utils {

// A recorded raise; nothing records raises in this build, but the record stays for the debug surface.
class StackTraceEntry {
public:
    explicit StackTraceEntry(std::string stackTrace);
    // The value is held untyped, so its text form comes with it ("null" for a missing value).
    StackTraceEntry(std::string stackTrace, std::any value, std::string valueText);

    static StackTraceEntry Create();
    static StackTraceEntry Create(std::any value, std::string valueText);

    bool Equals(const StackTraceEntry* other) const { return other && other->_id == _id; }
    bool operator==(const StackTraceEntry& other) const { return _id == other._id; }
    int32_t GetHashCode() const { return _id; }
    std::string ToString() const;
    operator std::string() const { return ToString(); }

private:
    int32_t _id;
    int32_t _frameCount;
    std::string _stackTrace;
    std::any _value;
    bool _constructedWithValue = false;
    std::string _valueText = "null";
};

class IStackTraceObject {
public:
    virtual ~IStackTraceObject() = default;
    virtual std::vector<StackTraceEntry>& StackTraces() = 0;
    virtual void AddStackTrace() = 0;
    virtual void AddStackTrace(const std::any& value) = 0;
};

} // namespace FelsorSDK::Utils

namespace FelsorSDK::Events::Listeners {

// IGameEventListener<> hears a raise without a value, IGameEventListener<T> with one.
template <class T = void> class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised(T value) = 0;
};

template <> class IGameEventListener<void> {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised() = 0;
};

} // namespace FelsorSDK::Events::Listeners

namespace FelsorSDK::Events::Game_Events {

using Listeners::IGameEventListener;

template <class T = void> class IGameEvent {
public:
    virtual ~IGameEvent() = default;
    virtual void Raise(T value) = 0;
    virtual void AddListener(IGameEventListener<T>* listener) = 0;
    virtual void RemoveListener(IGameEventListener<T>* listener) = 0;
    virtual void RemoveAll() = 0;
};

template <> class IGameEvent<void> {
public:
    virtual ~IGameEvent() = default;
    virtual void Raise() = 0;
    virtual void AddListener(IGameEventListener<>* listener) = 0;
    virtual void RemoveListener(IGameEventListener<>* listener) = 0;
    virtual void RemoveAll() = 0;
};

namespace detail {
// Add-if-absent and remove-if-present over plain lists.
template <class L, class V> void AddAbsent(L& list, const V& item) {
    for (const auto& held : list)
        if (held == item) return;
    list.push_back(item);
}
template <class L, class V> void RemoveHeld(L& list, const V& item) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == item) {
            list.erase(it);
            return;
        }
}
// Last registered first, on the live list: each count is read once, and an index past a
// list shortened meanwhile is skipped rather than read.
template <class L, class F> void WalkBackwards(L& list, F&& call) {
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        call(list[i]);
    }
}
} // namespace detail

// GameEventBase<> is the untyped event asset; GameEventBase<T> carries one value.
template <class T = void> class GameEventBase;

template <>
class GameEventBase<void>
    : public Engine::ScriptableObject, public IGameEvent<>, public Utils::IStackTraceObject {
public:
    using Callback = Engine::Delegate<void()>;

    void Raise() override;
    void AddListener(IGameEventListener<>* listener) final { detail::AddAbsent(_listeners, listener); }
    void RemoveListener(IGameEventListener<>* listener) final { detail::RemoveHeld(_listeners, listener); }
    void AddListener(const Callback& callback) { detail::AddAbsent(_actions, callback); }
    void RemoveListener(const Callback& callback) { detail::RemoveHeld(_actions, callback); }
    void RemoveAll() override {
        _listeners.clear();
        _actions.clear();
    }

    std::vector<Utils::StackTraceEntry>& StackTraces() final { return _stackTraces; }
    void AddStackTrace() final {}
    void AddStackTrace(const std::any&) final {}

protected:
    std::vector<IGameEventListener<>*> _listeners;
    std::vector<Callback> _actions;

private:
    std::vector<Utils::StackTraceEntry> _stackTraces;
};

// The untyped event asset.
class GameEvent final : public GameEventBase<> {};

template <class T> class GameEventBase : public GameEventBase<>, public IGameEvent<T> {
public:
    using GameEventBase<>::AddListener;
    using GameEventBase<>::RemoveListener;
    using GameEventBase<>::Raise;
    using GameEventBase<>::RemoveAll;
    using TypedCallback = Engine::Delegate<void(T)>;

    void Raise(T value) final {
        AddStackTrace(std::any());
        detail::WalkBackwards(_typedListeners, [&](auto* listener) { listener->OnEventRaised(value); });
        detail::WalkBackwards(_listeners, [](auto* listener) { listener->OnEventRaised(); });
        detail::WalkBackwards(_typedActions, [&](const TypedCallback& callback) {
            TypedCallback call = callback;
            call(value);
        });
        detail::WalkBackwards(_actions, [](const Callback& callback) {
            Callback call = callback;
            call();
        });
    }
    void AddListener(IGameEventListener<T>* listener) final { detail::AddAbsent(_typedListeners, listener); }
    void RemoveListener(IGameEventListener<T>* listener) final {
        detail::RemoveHeld(_typedListeners, listener);
    }
    void AddListener(const TypedCallback& callback) { detail::AddAbsent(_typedActions, callback); }
    void RemoveListener(const TypedCallback& callback) { detail::RemoveHeld(_typedActions, callback); }
    void RemoveAll() override { GameEventBase<>::RemoveAll(); }

    std::string ToString() const { return "GameEventBase<" + Engine::Demangle(typeid(T).name()) + ">"; }

    T _debugValue{};

private:
    std::vector<IGameEventListener<T>*> _typedListeners;
    std::vector<TypedCallback> _typedActions;
};

} // namespace FelsorSDK::Events::Game_Events
