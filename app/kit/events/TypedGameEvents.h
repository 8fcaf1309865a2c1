#pragma once

#include <cstdint>

#include "kit/events/GameEventBase.h"
#include "kit/variables/ValueTypes.h"

namespace FelsorSDK::Events::Game_Events {

class BoolGameEvent final : public GameEventBase<bool> {};
class ByteGameEvent final : public GameEventBase<uint8_t> {};
class SByteGameEvent final : public GameEventBase<int8_t> {};
class ShortGameEvent final : public GameEventBase<int16_t> {};
class UShortGameEvent final : public GameEventBase<uint16_t> {};
class IntGameEvent final : public GameEventBase<int32_t> {};
class UIntGameEvent final : public GameEventBase<uint32_t> {};
class LongGameEvent final : public GameEventBase<int64_t> {};
class ULongGameEvent final : public GameEventBase<uint64_t> {};
class CharGameEvent final : public GameEventBase<char16_t> {};
class FloatGameEvent final : public GameEventBase<float> {};
class DoubleGameEvent final : public GameEventBase<double> {};
class StringGameEvent final : public GameEventBase<Text> {};
class Vector2GameEvent final : public GameEventBase<Engine::Vector2> {};
class Vector3GameEvent final : public GameEventBase<Engine::Vector3> {};
class Vector4GameEvent final : public GameEventBase<Vector4> {};
class QuaternionGameEvent final : public GameEventBase<Engine::Quaternion> {};
class ObjectGameEvent : public GameEventBase<ObjectRef> {};
class SceneObjectGameEvent final : public GameEventBase<SceneObjectRef> {};
class AudioClipGameEvent final : public GameEventBase<AudioClipRef> {};

} // namespace FelsorSDK::Events::Game_Events
