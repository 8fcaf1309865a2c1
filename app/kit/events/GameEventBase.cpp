#include "kit/events/GameEventBase.h"

#include <limits>

#include "Engine/Random.h"
#include "Engine/Time.h"

namespace FelsorSDK::Utils {

StackTraceEntry::StackTraceEntry(std::string stackTrace)
    : _id(Engine::Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())),
      _frameCount(Engine::Time::FrameCount()), _stackTrace(std::move(stackTrace)) {}

StackTraceEntry::StackTraceEntry(std::string stackTrace, std::any value, std::string valueText)
    : StackTraceEntry(std::move(stackTrace)) {
    _value = std::move(value);
    _constructedWithValue = true;
    _valueText = _value.has_value() ? std::move(valueText) : "null";
}

// The platform gives no call-stack text here.
StackTraceEntry StackTraceEntry::Create() {
    return StackTraceEntry(std::string());
}

StackTraceEntry StackTraceEntry::Create(std::any value, std::string valueText) {
    return StackTraceEntry(std::string(), std::move(value), std::move(valueText));
}

std::string StackTraceEntry::ToString() const {
    if (_constructedWithValue) return std::to_string(_frameCount) + "   [" + _valueText + "] " + _stackTrace;
    return std::to_string(_frameCount) + " " + _stackTrace;
}

} // namespace FelsorSDK::Utils

namespace FelsorSDK::Events::Game_Events {

void GameEventBase<void>::Raise() {
    detail::WalkBackwards(_listeners, [](IGameEventListener<>* listener) { listener->OnEventRaised(); });
    detail::WalkBackwards(_actions, [](const Callback& callback) {
        // A copy: the callback may remove itself while it runs.
        Callback call = callback;
        call();
    });
}

} // namespace FelsorSDK::Events::Game_Events
