#pragma once

#include <any>
#include <memory>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "kit/events/EngineEvent.h"
#include "kit/events/GameEventBase.h"
#include "kit/events/TypedGameEvents.h"

namespace FelsorSDK::Events::Responses {

class BoolEngineEvent final : public EngineEvent<bool> {};
class ByteEngineEvent final : public EngineEvent<uint8_t> {};
class SByteEngineEvent final : public EngineEvent<int8_t> {};
class ShortEngineEvent final : public EngineEvent<int16_t> {};
class UShortEngineEvent final : public EngineEvent<uint16_t> {};
class IntEngineEvent final : public EngineEvent<int32_t> {};
class UIntEngineEvent final : public EngineEvent<uint32_t> {};
class LongEngineEvent final : public EngineEvent<int64_t> {};
class ULongEngineEvent final : public EngineEvent<uint64_t> {};
class CharEngineEvent final : public EngineEvent<char16_t> {};
class FloatEngineEvent final : public EngineEvent<float> {};
class DoubleEngineEvent final : public EngineEvent<double> {};
class StringEngineEvent final : public EngineEvent<Text> {};
class Vector2EngineEvent final : public EngineEvent<Engine::Vector2> {};
class Vector3EngineEvent final : public EngineEvent<Engine::Vector3> {};
class Vector4EngineEvent final : public EngineEvent<Vector4> {};
class QuaternionEngineEvent final : public EngineEvent<Engine::Quaternion> {};
class ObjectEngineEvent : public EngineEvent<ObjectRef> {};
class SceneObjectEngineEvent final : public EngineEvent<SceneObjectRef> {};
class AudioClipEngineEvent final : public EngineEvent<AudioClipRef> {};

} // namespace FelsorSDK::Events::Responses

namespace FelsorSDK::Events::Listeners {

using Game_Events::GameEventBase;

class DebuggableGameEventListener : public Engine::Behaviour, public Utils::IStackTraceObject {
public:
    std::vector<Utils::StackTraceEntry>& StackTraces() final { return _stackTraces; }
    void AddStackTrace() final {}
    void AddStackTrace(const std::any&) final {}

    bool _showDebugFields = false;
    bool _enableGizmoDebugging = true;
    Engine::Color _debugColor{0, 1, 1, 1};

protected:
    virtual Engine::ScriptableObject* GameEvent() const = 0;
    virtual EngineEventBase* Response() = 0;
    void CreateDebugEntry(EngineEventBase*) {}

private:
    std::vector<Utils::StackTraceEntry> _stackTraces;
};

namespace detail {
// An asset or object that was destroyed counts as missing.
template <class E> bool Present(const std::shared_ptr<E>& asset) {
    return !Engine::IsMissing(asset.get());
}
} // namespace detail

// BaseGameEventListener<TEvent, TResponse> hears without a value, <TType, TEvent, TResponse> with one.
template <class... A> class BaseGameEventListener;

template <class TEvent, class TResponse>
class BaseGameEventListener<TEvent, TResponse> : public DebuggableGameEventListener,
                                                 public IGameEventListener<> {
public:
    void OnEventRaised() final {
        RaiseResponse();
        CreateDebugEntry(&_response);
        AddStackTrace();
    }

    std::shared_ptr<TEvent> _previouslyRegisteredEvent;
    std::shared_ptr<TEvent> _event;
    TResponse _response;

protected:
    Engine::ScriptableObject* GameEvent() const override { return _event.get(); }
    EngineEventBase* Response() override { return &_response; }
    virtual void RaiseResponse() { _response.Invoke(); }

    void OnEnable() override {
        if (!detail::Present(_event)) return;
        if (detail::Present(_previouslyRegisteredEvent))
            _previouslyRegisteredEvent->RemoveListener(static_cast<IGameEventListener<>*>(this));
        _event->AddListener(static_cast<IGameEventListener<>*>(this));
        _previouslyRegisteredEvent = _event;
    }
    void OnDisable() override {
        if (detail::Present(_event)) _event->RemoveListener(static_cast<IGameEventListener<>*>(this));
    }
};

template <class TType, class TEvent, class TResponse>
class BaseGameEventListener<TType, TEvent, TResponse> : public DebuggableGameEventListener,
                                                        public IGameEventListener<TType> {
public:
    void OnEventRaised(TType value) final {
        _response.Invoke(value);
        CreateDebugEntry(&_response);
        AddStackTrace(std::any());
    }

    std::shared_ptr<TEvent> _previouslyRegisteredEvent;
    std::shared_ptr<TEvent> _event;
    TResponse _response;
    TType _debugValue{};

protected:
    Engine::ScriptableObject* GameEvent() const override { return _event.get(); }
    EngineEventBase* Response() override { return &_response; }

    void OnEnable() override {
        if (!detail::Present(_event)) return;
        if (detail::Present(_previouslyRegisteredEvent))
            _previouslyRegisteredEvent->RemoveListener(static_cast<IGameEventListener<TType>*>(this));
        _event->AddListener(static_cast<IGameEventListener<TType>*>(this));
        _previouslyRegisteredEvent = _event;
    }
    void OnDisable() override {
        if (detail::Present(_event)) _event->RemoveListener(static_cast<IGameEventListener<TType>*>(this));
    }
};

class GameEventListener final : public BaseGameEventListener<GameEventBase<>, EngineEvent<>> {};

#define FELSOR_TYPED_LISTENER(Name, TType, Final)                                                            \
    class Name##GameEventListener Final                                                                      \
        : public BaseGameEventListener<TType, Game_Events::Name##GameEvent, Responses::Name##EngineEvent> {  \
    };
FELSOR_TYPED_LISTENER(Bool, bool, final)
FELSOR_TYPED_LISTENER(Byte, uint8_t, final)
FELSOR_TYPED_LISTENER(SByte, int8_t, final)
FELSOR_TYPED_LISTENER(Short, int16_t, final)
FELSOR_TYPED_LISTENER(UShort, uint16_t, final)
FELSOR_TYPED_LISTENER(Int, int32_t, final)
FELSOR_TYPED_LISTENER(UInt, uint32_t, final)
FELSOR_TYPED_LISTENER(Long, int64_t, final)
FELSOR_TYPED_LISTENER(ULong, uint64_t, final)
FELSOR_TYPED_LISTENER(Char, char16_t, final)
FELSOR_TYPED_LISTENER(Float, float, final)
FELSOR_TYPED_LISTENER(Double, double, final)
FELSOR_TYPED_LISTENER(String, Text, final)
FELSOR_TYPED_LISTENER(Vector2, Engine::Vector2, final)
FELSOR_TYPED_LISTENER(Vector3, Engine::Vector3, final)
FELSOR_TYPED_LISTENER(Vector4, Vector4, final)
FELSOR_TYPED_LISTENER(Quaternion, Engine::Quaternion, final)
FELSOR_TYPED_LISTENER(Object, ObjectRef, )
FELSOR_TYPED_LISTENER(SceneObject, SceneObjectRef, final)
FELSOR_TYPED_LISTENER(AudioClip, AudioClipRef, final)
#undef FELSOR_TYPED_LISTENER

} // namespace FelsorSDK::Events::Listeners

namespace FelsorSDK {

// Raise an event asset from a UI control or an animation; an unassigned asset raises nothing.
class GameEventTrigger final : public Engine::Behaviour {
public:
    void Raise();
    std::shared_ptr<Events::Game_Events::GameEvent> ev;
};

class BoolGameEventTrigger final : public Engine::Behaviour {
public:
    void RaiseTrue();
    void RaiseFalse();
    std::shared_ptr<Events::Game_Events::BoolGameEvent> ev;
};

} // namespace FelsorSDK
