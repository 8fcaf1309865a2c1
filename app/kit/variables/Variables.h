#pragma once

#include <cstdint>

#include "kit/variables/BaseVariable.h"

namespace FelsorSDK::Variables {

// The value events: callback lists of one value, stored with their variable.
class BoolEvent final : public Events::EngineEvent<bool> {};
class ByteEvent final : public Events::EngineEvent<uint8_t> {};
class SByteEvent final : public Events::EngineEvent<int8_t> {};
class ShortEvent final : public Events::EngineEvent<int16_t> {};
class UShortEvent final : public Events::EngineEvent<uint16_t> {};
class IntEvent final : public Events::EngineEvent<int32_t> {};
class UIntEvent final : public Events::EngineEvent<uint32_t> {};
class LongEvent final : public Events::EngineEvent<int64_t> {};
class ULongEvent final : public Events::EngineEvent<uint64_t> {};
class CharEvent final : public Events::EngineEvent<char16_t> {};
class FloatEvent final : public Events::EngineEvent<float> {};
class DoubleEvent final : public Events::EngineEvent<double> {};
class StringEvent final : public Events::EngineEvent<Text> {};
class Vector2Event final : public Events::EngineEvent<Engine::Vector2> {};
class Vector3Event final : public Events::EngineEvent<Engine::Vector3> {};
class Vector4Event final : public Events::EngineEvent<Vector4> {};
class QuaternionEvent final : public Events::EngineEvent<Engine::Quaternion> {};
class ColorEvent final : public Events::EngineEvent<Engine::Color> {};
class Color32Event final : public Events::EngineEvent<Engine::Color32> {};
class LayerMaskEvent final : public Events::EngineEvent<LayerMask> {};
class ObjectEvent final : public Events::EngineEvent<ObjectRef> {};
class SceneObjectEvent final : public Events::EngineEvent<SceneObjectRef> {};
class AudioClipEvent final : public Events::EngineEvent<AudioClipRef> {};
class SpriteEvent final : public Events::EngineEvent<SpriteRef> {};
class AnimationCurveEvent final : public Events::EngineEvent<AnimationCurvePtr> {};
class SceneInfoEvent final : public Events::EngineEvent<SceneInfoPtr> {};

class BoolVariable final : public BaseVariable<bool, BoolEvent> {};
class ByteVariable final : public ClampedVariable<uint8_t, ByteEvent> {};
class SByteVariable final : public ClampedVariable<int8_t, SByteEvent> {};
class ShortVariable final : public ClampedVariable<int16_t, ShortEvent> {};
class UShortVariable final : public ClampedVariable<uint16_t, UShortEvent> {};
class IntVariable final : public ClampedVariable<int32_t, IntEvent> {
public:
    // Wrapping 32-bit arithmetic, then the write with its clamp.
    int32_t Inc(int32_t n) {
        return SetValue(static_cast<int32_t>(static_cast<uint32_t>(Value()) + static_cast<uint32_t>(n)));
    }
    int32_t Dec(int32_t n) {
        return SetValue(static_cast<int32_t>(static_cast<uint32_t>(Value()) - static_cast<uint32_t>(n)));
    }
};
class UIntVariable final : public ClampedVariable<uint32_t, UIntEvent> {};
class LongVariable final : public ClampedVariable<int64_t, LongEvent> {};
class ULongVariable final : public ClampedVariable<uint64_t, ULongEvent> {};
class CharVariable final : public BaseVariable<char16_t, CharEvent> {};
class FloatVariable final : public ClampedVariable<float, FloatEvent> {};
class DoubleVariable final : public ClampedVariable<double, DoubleEvent> {};
class StringVariable final : public BaseVariable<Text, StringEvent> {};
class Vector2Variable final : public BaseVariable<Engine::Vector2, Vector2Event> {};
class Vector3Variable final : public BaseVariable<Engine::Vector3, Vector3Event> {};
class Vector4Variable final : public BaseVariable<Vector4, Vector4Event> {};
// Without data it holds (0, 0, 0, 0), not the identity rotation.
class QuaternionVariable final : public BaseVariable<Engine::Quaternion, QuaternionEvent> {
public:
    QuaternionVariable() {
        _value = _minClampedValue = _maxClampedValue = _defaultValue = _oldValue =
            Engine::Quaternion(0, 0, 0, 0);
    }
};
class ColorVariable final : public BaseVariable<Engine::Color, ColorEvent> {
public:
    ColorVariable() {
        _value = _minClampedValue = _maxClampedValue = _defaultValue = _oldValue = Engine::Color(0, 0, 0, 0);
    }
};
class Color32Variable final : public BaseVariable<Engine::Color32, Color32Event> {};
class LayerMaskVariable final : public BaseVariable<LayerMask, LayerMaskEvent> {};
class ObjectVariable : public BaseVariable<ObjectRef, ObjectEvent> {};
class SceneObjectVariable final : public BaseVariable<SceneObjectRef, SceneObjectEvent> {};
class SpriteVariable final : public BaseVariable<SpriteRef, SpriteEvent> {};
class AudioClipVariable final : public BaseVariable<AudioClipRef, AudioClipEvent> {};
class AnimationCurveVariable final : public BaseVariable<AnimationCurvePtr, AnimationCurveEvent> {};
// Answers read-only, yet only its stored flag refuses writes.
class SceneVariable final : public BaseVariable<SceneInfoPtr, SceneInfoEvent> {
public:
    bool ReadOnly() const override { return true; }
};

// Makes the variable kinds loadable from asset files by their class names.
void RegisterVariableAssetTypes();

} // namespace FelsorSDK::Variables
