/*
 * Keeps a list of one element type and offers it both typed and untyped. BaseCollection speaks
 * std::any to callers that do not know the element type, and Collection<T> implements it over a
 * vector. SetAt, the untyped Contains and ForEachUntyped unpack or wrap the any and end in their
 * typed counterparts, so equality and change tracking live there. The changing methods raise a
 * version number, which ForEach watches to notice that the list was altered during a walk. The
 * classes at the end bind the template to concrete element types.
 */
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Engine/ScriptableObject.h"
#include "Engine/TypeName.h"
#include "kit/variables/BaseVariable.h"

namespace FelsorSDK::Collections {

namespace detail {
// The value type's own equality: a NaN equals NaN, curves compare by their keys.
template <class T> bool ElementEqual(const T& a, const T& b) {
    // NaN differs from itself under ==, so with plain equality IndexOf, Contains and Remove could
    // not find a stored NaN.
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (a != a && b != b);
    else if constexpr (std::is_same_v<T, AnimationCurvePtr>)
        return Variables::detail::Equal(a, b);
    else
        return a == b;
}
} // namespace detail

// The untyped view of a list asset. Index and type errors are answered, never thrown: the
// list stays as it was.
class BaseCollection : public Engine::ScriptableObject {
public:
    // The type a std::any must hold to be accepted by SetAt and Contains.
    virtual const std::type_info& Type() const = 0;
    virtual int32_t Count() const = 0;
    virtual std::any At(int32_t index) const = 0; // empty outside the list
    // No conversion takes place: an int offered to a list of float is refused with false, as is an
    // index outside the list.
    virtual bool SetAt(int32_t index, const std::any& value) = 0;
    virtual bool Contains(const std::any& value) const = 0;
    // False when the list changed while it was walked; the walk stops there.
    virtual bool ForEachUntyped(const std::function<void(const std::any&)>& visit) const = 0;
};

template <class T> class Collection : public BaseCollection {
public:
    const std::type_info& Type() const override { return typeid(T); }
    int32_t Count() const override { return static_cast<int32_t>(_list.size()); }
    std::any At(int32_t index) const override { return InRange(index) ? std::any(_list[index]) : std::any(); }
    bool SetAt(int32_t index, const std::any& value) override {
        const T* typed = std::any_cast<T>(&value);
        // For element types that can be null, an empty any stands for null and is stored as T{}.
        // An any holding some other type is still refused.
        if constexpr (Variables::detail::kNullable<T>) {
            if (!typed && !value.has_value()) return Set(index, T{});
        }
        return typed && Set(index, *typed);
    }
    // A value of another type answers false. So does an empty any, which is not read as null here
    // as it is in SetAt.
    bool Contains(const std::any& value) const override {
        const T* typed = std::any_cast<T>(&value);
        return typed && Contains(*typed);
    }
    // The visitor receives each element as a copy inside an any. The walk and its check for
    // changes are ForEach's.
    bool ForEachUntyped(const std::function<void(const std::any&)>& visit) const override {
        return ForEach([&](const T& item) { visit(std::any(item)); });
    }

    std::optional<T> Get(int32_t index) const {
        if (!InRange(index)) return std::nullopt;
        return _list[index];
    }
    // Replacing an element counts as a change too, so calling this from a ForEach visitor ends the
    // walk.
    bool Set(int32_t index, T value) {
        if (!InRange(index)) return false;
        _list[index] = std::move(value);
        ++_version;
        return true;
    }
    // The held list itself.
    std::vector<T>& List() { return _list; }
    void Add(T value) {
        _list.push_back(std::move(value));
        ++_version;
    }
    // Takes out the first equal element only. When none is equal, the list and its version stay as
    // they are.
    void Remove(const T& value) {
        const int32_t index = IndexOf(value);
        if (index >= 0) RemoveAt(index);
    }
    // The version goes up even when the list was already empty.
    void Clear() {
        _list.clear();
        ++_version;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    // A linear search for the first equal element; -1 when there is none.
    int32_t IndexOf(const T& value) const {
        for (size_t i = 0; i < _list.size(); ++i)
            if (detail::ElementEqual(_list[i], value)) return static_cast<int32_t>(i);
        return -1;
    }
    bool RemoveAt(int32_t index) {
        if (!InRange(index)) return false;
        _list.erase(_list.begin() + index);
        ++_version;
        return true;
    }
    bool Insert(int32_t index, T value) {
        // The end is a valid place here, so InRange would be too strict: with 3 elements, indexes
        // 0 to 3 are accepted and 3 appends.
        if (index < 0 || index > Count()) return false;
        _list.insert(_list.begin() + index, std::move(value));
        ++_version;
        return true;
    }
    bool ForEach(const std::function<void(const T&)>& visit) const {
        // The version is compared after each visit, before the next index is read. If a visitor
        // removes element 0 while on it, the rest shift down and going on would skip one, so the
        // walk stops. A change made during the last visit also gives false.
        const uint64_t version = _version;
        for (size_t i = 0; i < _list.size(); ++i) {
            visit(_list[i]);
            if (_version != version) return false;
        }
        return true;
    }
    // A copy: later changes to the collection do not reach it, nor the other way round.
    std::vector<T> ToArray() const { return _list; }
    std::string ToString() const {
        return "Collection<" + Engine::Demangle(typeid(T).name()) + ">(" + std::to_string(_list.size()) + ")";
    }

    void DeclareFields(Engine::FieldRegistry& fields) override {
        BaseCollection::DeclareFields(fields);
        // Element types without JSON support leave the list undeclared, decided at compile time so
        // that Field is not instantiated for them.
        if constexpr (Variables::detail::kJsonField<T>) fields.Field("_list", _list);
    }

private:
    bool InRange(int32_t index) const { return index >= 0 && index < Count(); }
    std::vector<T> _list;
    // Raised by the changing methods of this class. Code that alters the vector through List()
    // bypasses it, so ForEach does not notice such changes.
    uint64_t _version = 0;
};

// Each class below adds no members; it only gives one element type a non-template class of its
// own.
class BoolCollection : public Collection<bool> {};
class ByteCollection : public Collection<uint8_t> {};
class SByteCollection : public Collection<int8_t> {};
class ShortCollection : public Collection<int16_t> {};
class UShortCollection : public Collection<uint16_t> {};
class IntCollection : public Collection<int32_t> {};
class UIntCollection : public Collection<uint32_t> {};
class LongCollection : public Collection<int64_t> {};
class ULongCollection : public Collection<uint64_t> {};
class CharCollection : public Collection<char16_t> {};
class FloatCollection : public Collection<float> {};
class DoubleCollection : public Collection<double> {};
class StringCollection : public Collection<Text> {};
class Vector2Collection : public Collection<Engine::Vector2> {};
class Vector3Collection : public Collection<Engine::Vector3> {};
class Vector4Collection : public Collection<Vector4> {};
class QuaternionCollection : public Collection<Engine::Quaternion> {};
class ColorCollection : public Collection<Engine::Color> {};
class Color32Collection : public Collection<Engine::Color32> {};
class ObjectCollection : public Collection<ObjectRef> {};
class SceneObjectCollection : public Collection<SceneObjectRef> {};
class AudioClipCollection : public Collection<AudioClipRef> {};
class AnimationCurveCollection : public Collection<AnimationCurvePtr> {};
class SceneCollection : public Collection<Variables::SceneInfoPtr> {};

} // namespace FelsorSDK::Collections
