#pragma once

#include <any>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Engine/Debug.h"
#include "kit/events/EngineEvent.h"
#include "kit/events/GameEventBase.h"
#include "kit/variables/ValueTypes.h"

namespace FelsorSDK::Variables {

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class U> struct IsOptional<std::optional<U>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Engine::Ref<U>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class U> struct IsShared<std::shared_ptr<U>> : std::true_type {};

// Values that may be missing: objects, records and texts.
template <class T>
inline constexpr bool kNullable = IsOptional<T>::value || IsRef<T>::value || IsShared<T>::value;

// The numbers whose variables clamp.
template <class T>
inline constexpr bool kClampable =
    std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>;

// Three-way comparison where a NaN is below every number and equal to NaN.
template <class T> int Compare(T a, T b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
        if (std::isnan(b)) return 1;
    }
    return a < b ? -1 : (b < a ? 1 : 0);
}

inline bool SameOrBothNaN(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The equality under which a write notifies.
template <class T> bool Equal(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        // The smallest positive float kept: the smallest subnormal one.
        return std::fabs(a - b) < std::numeric_limits<float>::denorm_min();
    } else if constexpr (std::is_same_v<T, double>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (std::is_same_v<T, Engine::Quaternion>) {
        return SameOrBothNaN(a.x, b.x) && SameOrBothNaN(a.y, b.y) && SameOrBothNaN(a.z, b.z) &&
               SameOrBothNaN(a.w, b.w);
    } else if constexpr (std::is_same_v<T, Engine::Color>) {
        return SameOrBothNaN(a.r, b.r) && SameOrBothNaN(a.g, b.g) && SameOrBothNaN(a.b, b.b) &&
               SameOrBothNaN(a.a, b.a);
    } else if constexpr (std::is_same_v<T, AnimationCurvePtr>) {
        if (!a || !b) return !a && !b;
        return *a == *b;
    } else {
        // Missing objects equal only each other; records compare as the same object.
        return a == b;
    }
}

std::string FloatText(double value);
std::string FloatText(float value);
std::string ObjectText(const Engine::Object* object);

template <class T> std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char16_t>) {
        std::string out;
        const auto c = static_cast<uint32_t>(value);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        return out;
    } else if constexpr (std::is_floating_point_v<T>) {
        return FloatText(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_same_v<T, Text>) {
        return value ? *value : "null";
    } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
        return "(" + FloatText(value.x) + ", " + FloatText(value.y) + ")";
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        return "(" + FloatText(value.x) + ", " + FloatText(value.y) + ", " + FloatText(value.z) + ")";
    } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Engine::Quaternion>) {
        return "(" + FloatText(value.x) + ", " + FloatText(value.y) + ", " + FloatText(value.z) + ", " +
               FloatText(value.w) + ")";
    } else if constexpr (std::is_same_v<T, Engine::Color>) {
        return "RGBA(" + FloatText(value.r) + ", " + FloatText(value.g) + ", " + FloatText(value.b) + ", " +
               FloatText(value.a) + ")";
    } else if constexpr (std::is_same_v<T, Engine::Color32>) {
        return "RGBA(" + std::to_string(value.r) + ", " + std::to_string(value.g) + ", " +
               std::to_string(value.b) + ", " + std::to_string(value.a) + ")";
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        return std::to_string(value.value);
    } else if constexpr (IsRef<T>::value) {
        return ObjectText(value.Get());
    } else if constexpr (std::is_same_v<T, SceneInfoPtr>) {
        return value ? value->SceneName() : "null";
    } else if constexpr (std::is_same_v<T, SpriteRef>) {
        return value ? value->name : "null";
    } else {
        return value ? "AnimationCurve" : "null";
    }
}

// The fields a value kind writes to asset data: the engine's JSON reads these.
template <class T>
inline constexpr bool kJsonField =
    std::is_arithmetic_v<T> || std::is_same_v<T, Text> || Engine::JsonValue<T>::kDefined;

} // namespace detail

template <class T> const std::type_info& ReferenceTypeOf();

// BaseVariable<> is the untyped view, BaseVariable<T> holds the value and BaseVariable<T, TEvent>
// adds the value event.
template <class T = void, class TEvent = void> class BaseVariable;

template <> class BaseVariable<void, void> : public Events::Game_Events::GameEventBase<> {
public:
    virtual bool IsClamped() const = 0;
    virtual bool Clampable() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual const std::type_info& Type() const = 0;
    virtual const std::type_info& ReferenceType() const = 0;
    virtual std::any BaseValue() const = 0;
    // False, and the value stays, when the object does not hold the variable's type.
    virtual bool BaseValue(const std::any& value) = 0;
    virtual bool UseDefaultValue() const = 0;
};

template <class T> class BaseVariable<T, void> : public BaseVariable<> {
public:
    using ValueType = T;

    bool IsClamped() const override { return _isClamped; }
    bool Clampable() const override { return false; }
    bool ReadOnly() const override { return _readOnly; }
    const std::type_info& Type() const override { return typeid(T); }
    const std::type_info& ReferenceType() const override { return ReferenceTypeOf<T>(); }
    std::any BaseValue() const override { return _value; }
    bool BaseValue(const std::any& value) override {
        if (const T* held = std::any_cast<T>(&value)) {
            SetValue(*held);
            return true;
        }
        if constexpr (detail::kNullable<T>) {
            if (!value.has_value()) {
                SetValue(T{});
                return true;
            }
        }
        return false;
    }
    bool UseDefaultValue() const override { return _useDefaultValue; }

    const T& Value() const { return _value; }
    void Value(const T& value) { _value = SetValue(value); }
    operator const T&() const { return _value; }

    const T& DefaultValue() const { return _defaultValue; }
    void DefaultValue(const T& value) { _defaultValue = value; }

    virtual T MinClampValue() const { return Clampable() ? _minClampedValue : T{}; }
    virtual T MaxClampValue() const { return Clampable() ? _maxClampedValue : T{}; }

    T SetValue(const BaseVariable<T>& other) { return SetValue(other.Value()); }
    T SetValue(T newValue) {
        // The stored flag, not the overridable ReadOnly(): a scene variable answers true yet writes.
        if (_readOnly) {
            RaiseReadonlyWarning();
            return _value;
        }
        if (Clampable() && IsClamped()) newValue = ClampValue(newValue);
        _value = newValue;
        if (!AreValuesEqual(newValue, _oldValue)) Raise();
        _oldValue = _value;
        return newValue;
    }

    std::string ToString() const { return detail::ToText(_value); }

    // The asset is enabled: on load, and when made in code.
    void OnEnable() override {
        _oldValue = _value;
        if (UseDefaultValue()) Value(_defaultValue);
    }
    // The asset's data was edited in the editor.
    void OnValidate() { SetValue(Value()); }

    void DeclareFields(Engine::FieldRegistry& fields) override {
        GameEventBase<>::DeclareFields(fields);
        if constexpr (detail::kJsonField<T>) fields.Field("_value", _value);
        fields.Field("_readOnly", _readOnly);
        fields.Field("_useDefaultValue", _useDefaultValue);
        fields.Field("_raiseWarning", _raiseWarning);
        fields.Field("_isClamped", _isClamped);
        if constexpr (detail::kJsonField<T>) {
            fields.Field("_minClampedValue", _minClampedValue);
            fields.Field("_maxClampedValue", _maxClampedValue);
            fields.Field("_defaultValue", _defaultValue);
        }
    }

protected:
    virtual bool AreValuesEqual(const T& a, const T& b) const { return detail::Equal(a, b); }
    virtual T ClampValue(T value) const { return value; }

    void ResetToDefaultValue() { Value(_defaultValue); }
    void RaiseReadonlyWarning() {
        if (!_raiseWarning) return;
        Engine::Debug::LogWarning("Tried to set value on " + GetName() + ", but value is readonly!", this);
    }

    T _value{};
    bool _readOnly = false;
    bool _useDefaultValue = false;
    bool _raiseWarning = true;
    bool _isClamped = false;
    T _minClampedValue{};
    T _maxClampedValue{};
    T _defaultValue{};
    T _oldValue{};
};

template <class T, class TEvent> class BaseVariable : public BaseVariable<T> {
public:
    using Handler = Engine::Delegate<void(T)>;
    using Events::Game_Events::GameEventBase<>::AddListener;
    using Events::Game_Events::GameEventBase<>::RemoveListener;

    void Raise() override {
        Events::Game_Events::GameEventBase<>::Raise();
        _event.Invoke(this->Value());
    }
    void RemoveAll() override {
        Events::Game_Events::GameEventBase<>::RemoveAll();
        _event.RemoveAllListeners();
    }
    void AddListener(const Handler& handler) { _event.AddListener(handler); }
    void RemoveListener(const Handler& handler) { _event.RemoveListener(handler); }

    // Asset data: the handlers wired in the editor live here too.
    TEvent _event;
};

// A variable whose numbers clamp between its bounds; the bounds are never compared with each other.
template <class T, class TEvent> class ClampedVariable : public BaseVariable<T, TEvent> {
public:
    bool Clampable() const override { return true; }

protected:
    T ClampValue(T value) const override {
        if (detail::Compare(value, this->MinClampValue()) < 0) return this->MinClampValue();
        if (detail::Compare(value, this->MaxClampValue()) > 0) return this->MaxClampValue();
        return value;
    }
};

} // namespace FelsorSDK::Variables

#include "kit/references/BaseReference.h"
