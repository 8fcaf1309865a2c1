/*
 * Binds each supported value type to its variable type by naming both as template arguments of
 * BaseReference, and leaves the rest of the behaviour to that base. A starting value enters
 * through the explicit constructor, which moves it into the base. A copy leaves through
 * CreateCopy, which tells CopyAs which concrete class to build and returns it as a unique_ptr to
 * BaseReference<>, so the caller owns the result and holds it through the common type. A new value
 * type needs the same shape, with CreateCopy naming the new class itself.
 */
#pragma once

#include "kit/references/BaseReference.h"
#include "kit/variables/Variables.h"

namespace FelsorSDK::References {

class BoolReference final : public BaseReference<bool, Variables::BoolVariable> {
public:
    // Declaring the value constructor below suppresses the implicit default constructor, so
    // without this line a reference could not be created before its value is known.
    BoolReference() = default;
    // Explicit matters here because pointers and numbers convert to bool on their own: without it,
    // such an argument could silently become a BoolReference. Moving a bool is a plain copy.
    explicit BoolReference(bool value) : BaseReference(std::move(value)) {}
    // The base cannot deduce which class derives from it, so each class passes its own name. When
    // adding a class by copying this one, change this argument too.
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<BoolReference>(); }
};
class ByteReference final : public BaseReference<uint8_t, Variables::ByteVariable> {
public:
    ByteReference() = default;
    // The argument is converted to eight unsigned bits before the base sees it, so
    // ByteReference(300) starts at 44, which is 300 - 256. Range checks belong with the caller.
    explicit ByteReference(uint8_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<ByteReference>(); }
};
class SByteReference final : public BaseReference<int8_t, Variables::SByteVariable> {
public:
    SByteReference() = default;
    // The signed range is -128 to 127, so the upper half of the ByteReference range does not fit
    // here.
    explicit SByteReference(int8_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<SByteReference>(); }
};
class ShortReference final : public BaseReference<int16_t, Variables::ShortVariable> {
public:
    ShortReference() = default;
    explicit ShortReference(int16_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<ShortReference>(); }
};
class UShortReference final : public BaseReference<uint16_t, Variables::UShortVariable> {
public:
    UShortReference() = default;
    // Negative arguments wrap on conversion: UShortReference(-1) starts at 65535.
    explicit UShortReference(uint16_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<UShortReference>(); }
};
class IntReference final : public BaseReference<int32_t, Variables::IntVariable> {
public:
    IntReference() = default;
    explicit IntReference(int32_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<IntReference>(); }
};
class UIntReference final : public BaseReference<uint32_t, Variables::UIntVariable> {
public:
    UIntReference() = default;
    explicit UIntReference(uint32_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<UIntReference>(); }
};
class LongReference final : public BaseReference<int64_t, Variables::LongVariable> {
public:
    LongReference() = default;
    // Sixty-four bits keep whole numbers that a double would round, such as 9007199254740993,
    // provided the caller does not pass them through a floating type first.
    explicit LongReference(int64_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<LongReference>(); }
};
class ULongReference final : public BaseReference<uint64_t, Variables::ULongVariable> {
public:
    ULongReference() = default;
    explicit ULongReference(uint64_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<ULongReference>(); }
};
class CharReference final : public BaseReference<char16_t, Variables::CharVariable> {
public:
    CharReference() = default;
    // A char16_t is one UTF-16 code unit. A character above U+FFFF takes two units and therefore
    // needs a StringReference.
    explicit CharReference(char16_t value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<CharReference>(); }
};
class FloatReference final : public BaseReference<float, Variables::FloatVariable> {
public:
    FloatReference() = default;
    // Float has 24 bits of precision, so the whole number 16777217 becomes 16777216 on the way in.
    // DoubleReference keeps it exactly.
    explicit FloatReference(float value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<FloatReference>(); }
};
class DoubleReference final : public BaseReference<double, Variables::DoubleVariable> {
public:
    DoubleReference() = default;
    explicit DoubleReference(double value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<DoubleReference>(); }
};
class StringReference final : public BaseReference<Text, Variables::StringVariable> {
public:
    StringReference() = default;
    // Taking the text by value and moving it means that a named argument is copied once, at the
    // call, and a temporary is handed on without a further copy here.
    explicit StringReference(Text value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<StringReference>(); }
};
class Vector2Reference final : public BaseReference<Engine::Vector2, Variables::Vector2Variable> {
public:
    Vector2Reference() = default;
    explicit Vector2Reference(Engine::Vector2 value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<Vector2Reference>(); }
};
class Vector3Reference final : public BaseReference<Engine::Vector3, Variables::Vector3Variable> {
public:
    Vector3Reference() = default;
    explicit Vector3Reference(Engine::Vector3 value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<Vector3Reference>(); }
};
// Vector4 is written without the Engine qualifier that Vector2 and Vector3 carry, so it is found
// by lookup from this namespace outwards. Adding another Vector4 nearer to this scope would change
// the type used here.
class Vector4Reference final : public BaseReference<Vector4, Variables::Vector4Variable> {
public:
    Vector4Reference() = default;
    explicit Vector4Reference(Vector4 value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<Vector4Reference>(); }
};
class QuaternionReference final : public BaseReference<Engine::Quaternion, Variables::QuaternionVariable> {
public:
    QuaternionReference() = default;
    explicit QuaternionReference(Engine::Quaternion value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<QuaternionReference>(); }
};
class ColorReference final : public BaseReference<Engine::Color, Variables::ColorVariable> {
public:
    ColorReference() = default;
    explicit ColorReference(Engine::Color value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<ColorReference>(); }
};
// Kept apart from ColorReference because the value type and the variable type both differ. One
// cannot stand in for the other without converting the value.
class Color32Reference final : public BaseReference<Engine::Color32, Variables::Color32Variable> {
public:
    Color32Reference() = default;
    explicit Color32Reference(Engine::Color32 value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<Color32Reference>(); }
};
class LayerMaskReference final : public BaseReference<LayerMask, Variables::LayerMaskVariable> {
public:
    LayerMaskReference() = default;
    explicit LayerMaskReference(LayerMask value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<LayerMaskReference>(); }
};
// This is the one class here that is not final, so it can be derived from. A subclass needs its
// own CreateCopy, since the inherited one asks CopyAs for a plain ObjectReference.
class ObjectReference : public BaseReference<ObjectRef, Variables::ObjectVariable> {
public:
    ObjectReference() = default;
    explicit ObjectReference(ObjectRef value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<ObjectReference>(); }
};
class SceneObjectReference final : public BaseReference<SceneObjectRef, Variables::SceneObjectVariable> {
public:
    SceneObjectReference() = default;
    explicit SceneObjectReference(SceneObjectRef value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<SceneObjectReference>(); }
};
class AudioClipReference final : public BaseReference<AudioClipRef, Variables::AudioClipVariable> {
public:
    AudioClipReference() = default;
    explicit AudioClipReference(AudioClipRef value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<AudioClipReference>(); }
};
class AnimationCurveReference final
    : public BaseReference<AnimationCurvePtr, Variables::AnimationCurveVariable> {
public:
    AnimationCurveReference() = default;
    // No curve is cloned by this class: the AnimationCurvePtr it receives is moved on to the base
    // as it is, and copying is left to CopyAs.
    explicit AnimationCurveReference(AnimationCurvePtr value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<AnimationCurveReference>(); }
};
// The value type comes from the Variables namespace too, so this class relies on Variables.h for
// both template arguments.
class SceneReference final : public BaseReference<Variables::SceneInfoPtr, Variables::SceneVariable> {
public:
    SceneReference() = default;
    explicit SceneReference(Variables::SceneInfoPtr value) : BaseReference(std::move(value)) {}
    std::unique_ptr<BaseReference<>> CreateCopy() const { return CopyAs<SceneReference>(); }
};

} // namespace FelsorSDK::References
