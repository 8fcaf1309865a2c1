#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Math.h"

namespace Engine {

// Member order of the text is kept: an overlay applies members in the order written.
using Json = nlohmann::ordered_json;

// A value that does not fit the field it is written to, or a text that is not JSON.
class JsonOverlayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FieldRegistry;

// How an overlay's member names find the fields they write.
enum class FieldNameMatch {
    Exact,
    // A field of the same name first, else one whose name differs only in letter case; a member
    // that names a field exactly wins over a case-only one, wherever the two stand in the text.
    ExactThenIgnoringCase,
};

// Declares its persisted fields once; asset files, default JSON and remote
// overlays all go through that one declaration.
class Serializable {
public:
    virtual ~Serializable() = default;
    // Overrides call the base first, so fields come out in declaration order.
    virtual void DeclareFields(FieldRegistry& fields) {}
};

// A reference field resolved by asset files only (a template name, another asset):
// never written to JSON and never touched by an overlay.
struct ReferenceResolver {
    virtual ~ReferenceResolver() = default;
    virtual void Resolve(const Json& value, const std::string& field) = 0;
};

namespace detail {
[[noreturn]] void ThrowFieldType(std::string_view expected, const Json& value);
} // namespace detail

// A value kind written as a JSON object of named numbers, such as a vector {"x": 1, "y": 2}.
// Specialise it with `kDefined`, `Write` and `Read`; a read keeps the members the text leaves out.
template <class T> struct JsonValue { static constexpr bool kDefined = false; };

namespace detail {

// Reads the named number members that are present; each must be a finite number in range.
template <class N> void ReadMember(const Json& object, const char* name, N& target) {
    const auto found = object.find(name);
    if (found == object.end()) return;
    if constexpr (std::is_integral_v<N>) {
        if (!found->is_number_integer()) ThrowFieldType("an integer", *found);
        const auto number = found->template get<int64_t>();
        if (number < static_cast<int64_t>(std::numeric_limits<N>::min()) ||
            number > static_cast<int64_t>(std::numeric_limits<N>::max()))
            ThrowFieldType("an integer in range", *found);
        target = static_cast<N>(number);
    } else {
        if (!found->is_number()) ThrowFieldType("a number", *found);
        const double number = found->template get<double>();
        if (std::fabs(number) > static_cast<double>(std::numeric_limits<N>::max()))
            ThrowFieldType("a number in range", *found);
        target = static_cast<N>(number);
    }
}

inline void RequireObject(const Json& value) {
    if (!value.is_object()) ThrowFieldType("an object", value);
}

} // namespace detail

template <> struct JsonValue<Vector2> {
    static constexpr bool kDefined = true;
    static Json Write(const Vector2& v) { return Json{{"x", v.x}, {"y", v.y}}; }
    static void Read(const Json& json, Vector2& v) {
        detail::RequireObject(json);
        detail::ReadMember(json, "x", v.x);
        detail::ReadMember(json, "y", v.y);
    }
};

template <> struct JsonValue<Vector3> {
    static constexpr bool kDefined = true;
    static Json Write(const Vector3& v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
    static void Read(const Json& json, Vector3& v) {
        detail::RequireObject(json);
        detail::ReadMember(json, "x", v.x);
        detail::ReadMember(json, "y", v.y);
        detail::ReadMember(json, "z", v.z);
    }
};

template <> struct JsonValue<Quaternion> {
    static constexpr bool kDefined = true;
    static Json Write(const Quaternion& q) { return Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}; }
    static void Read(const Json& json, Quaternion& q) {
        detail::RequireObject(json);
        detail::ReadMember(json, "x", q.x);
        detail::ReadMember(json, "y", q.y);
        detail::ReadMember(json, "z", q.z);
        detail::ReadMember(json, "w", q.w);
    }
};

template <> struct JsonValue<Color> {
    static constexpr bool kDefined = true;
    static Json Write(const Color& c) { return Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }
    static void Read(const Json& json, Color& c) {
        detail::RequireObject(json);
        detail::ReadMember(json, "r", c.r);
        detail::ReadMember(json, "g", c.g);
        detail::ReadMember(json, "b", c.b);
        detail::ReadMember(json, "a", c.a);
    }
};

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class U> struct IsStringMap<std::map<std::string, U>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class U> struct IsOptional<std::optional<U>> : std::true_type {};

// Nested objects are overlaid with exact names.
void OverlayObject(Serializable& target, const Json& value, FieldNameMatch match = FieldNameMatch::Exact);
Json WriteObject(const Serializable& source);

template <class T> Json WriteValue(const T& value) {
    if constexpr (JsonValue<T>::kDefined) {
        return JsonValue<T>::Write(value);
    } else if constexpr (std::is_base_of_v<Serializable, T>) {
        return WriteObject(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& element : value)
            out.push_back(WriteValue(element));
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        Json out = Json::object();
        for (const auto& [key, element] : value)
            out[key] = WriteValue(element);
        return out;
    } else if constexpr (IsOptional<T>::value) {
        return value ? WriteValue(*value) : Json(nullptr);
    } else {
        return Json(value);
    }
}

template <class I> I ReadInteger(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                ThrowFieldType("an integer in range", value);
            return static_cast<I>(u);
        }
        auto s = value.get<int64_t>();
        if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            s > static_cast<int64_t>(std::numeric_limits<I>::max()))
            ThrowFieldType("an integer in range", value);
        return static_cast<I>(s);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The top bound is exclusive: a 64-bit maximum rounds up to 2^63 as a double, which no
        // int64_t holds.
        if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d < static_cast<double>(std::numeric_limits<I>::max()) + 1.0)
            return static_cast<I>(d);
    }
    ThrowFieldType("an integer", value);
}

// Replaces `target` with `value`; nested objects are overlaid in place.
template <class T> void ReadValue(const Json& value, T& target) {
    if constexpr (JsonValue<T>::kDefined) {
        JsonValue<T>::Read(value, target);
    } else if constexpr (std::is_base_of_v<Serializable, T>) {
        if (!value.is_object()) ThrowFieldType("an object", value);
        OverlayObject(target, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) ThrowFieldType("a boolean", value);
        target = value.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        target = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        target = ReadInteger<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) ThrowFieldType("a number", value);
        // Beyond the field's range it would be infinite, which JSON cannot write back.
        const double number = value.get<double>();
        if (std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            ThrowFieldType("a number in range", value);
        target = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_null()) {
            target.clear();
            return;
        }
        if (!value.is_string()) ThrowFieldType("a string", value);
        target = value.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (value.is_null()) {
            target.clear();
            return;
        }
        if (!value.is_array()) ThrowFieldType("an array", value);
        T items;
        for (const auto& element : value) {
            typename T::value_type item{};
            ReadValue(element, item);
            items.push_back(std::move(item));
        }
        target = std::move(items);
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object()) ThrowFieldType("an object", value);
        T items;
        for (const auto& [key, element] : value.items()) {
            typename T::mapped_type item{};
            ReadValue(element, item);
            items[key] = std::move(item);
        }
        target = std::move(items);
    } else if constexpr (IsOptional<T>::value) {
        if (value.is_null()) {
            target.reset();
            return;
        }
        typename T::value_type item{};
        ReadValue(value, item);
        target = std::move(item);
    } else {
        target = value.get<T>();
    }
}

} // namespace detail

// What a type's DeclareFields fills: one entry per persisted field.
class FieldRegistry {
public:
    struct Entry {
        std::string name;
        std::function<Json()> write;                  // empty for references
        std::function<void(const Json&)> read;        // empty for references
        std::shared_ptr<ReferenceResolver> reference; // set for references only
        bool isPrivate = false;                       // a private member of its class
    };

    template <class T> FieldRegistry& Field(std::string name, T& value) {
        T* target = &value;
        _entries.push_back({std::move(name), [target] { return detail::WriteValue(*target); },
                            [target](const Json& json) { detail::ReadValue(json, *target); }, nullptr});
        return *this;
    }
    FieldRegistry& Reference(std::string name, std::shared_ptr<ReferenceResolver> resolver) {
        _entries.push_back({std::move(name), nullptr, nullptr, std::move(resolver)});
        return *this;
    }

    // Marks the field declared last as a private member of its class: still persisted, but
    // no part of the settings others are expected to provide.
    FieldRegistry& Private() {
        if (!_entries.empty()) _entries.back().isPrivate = true;
        return *this;
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    const Entry* Find(std::string_view name) const;
    // The field whose name equals `name` but for ASCII letter case.
    const Entry* FindIgnoringCase(std::string_view name) const;

private:
    std::vector<Entry> _entries;
};

// The engine's JSON utility over declared fields.
class JsonUtility {
public:
    // Every persisted field in declaration order; references are left out.
    static std::string ToJson(const Serializable& object);
    static Json ToJsonValue(const Serializable& object);
    // Overlays a JSON object onto the fields it names, in the order the text names
    // them; other fields keep their values, unknown members are ignored. Throws
    // JsonOverlayError on text that is not JSON or a value of the wrong type; what
    // was written before the error stays written. `match` applies to the object's own fields.
    static void FromJsonOverwrite(std::string_view json, Serializable& object,
                                  FieldNameMatch match = FieldNameMatch::Exact);
    static void Overlay(const Json& json, Serializable& object, FieldNameMatch match = FieldNameMatch::Exact);
    // Every persisted field of `from` written onto `to` (same declarations; references untouched).
    static void CopyFields(const Serializable& from, Serializable& to) { Overlay(ToJsonValue(from), to); }
    // Reads a new T from the text (fields not named keep T's defaults).
    template <class T> static T FromJson(std::string_view json) {
        T value{};
        FromJsonOverwrite(json, value);
        return value;
    }
};

} // namespace Engine
