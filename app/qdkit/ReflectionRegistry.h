#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "Engine/Serialization.h"
#include "Engine/TypeName.h"

namespace QDKit {

// What reflection raises to its caller.
class ReflectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A value of another type than the one asked for or taken: never reinterpreted.
class InvalidCastError : public ReflectionError {
public:
    using ReflectionError::ReflectionError;
};
class NotImplementedError : public ReflectionError {
public:
    NotImplementedError() : ReflectionError("The method or operation is not implemented.") {}
};

using Arguments = std::vector<std::any>;

// A type as reflection sees it: its names, the CMake library it lives in, its properties,
// methods and static fields from a declared table, and its instance fields through the field
// registry of the engine's serialisation.
struct ReflectedType {
    struct Method {
        std::string name;
        bool isStatic = false;
        size_t parameterCount = 0;
        // Throws InvalidCastError for an argument of the wrong type.
        std::function<std::any(void* instance, Arguments& arguments)> call;
    };
    struct Property {
        std::string name;
        bool isStatic = false;
        std::function<std::any(void* instance)> get;
        // Empty for a read-only one; throws InvalidCastError for a value of the wrong type.
        std::function<void(void* instance, const std::any& value)> set;
    };

    std::string name;
    std::string nameSpace;
    std::string module;
    std::type_index cppType = typeid(void);
    const ReflectedType* base = nullptr;
    std::vector<Method> methods;
    std::vector<Property> properties;
    std::vector<Property> staticFields;
    // The instance as a serialisable object, for its declared fields; empty when it has none.
    std::function<Engine::Serializable*(void*)> serializable;

    // Namespace "." name, or the name alone without a namespace.
    std::string FullName() const { return nameSpace.empty() ? name : nameSpace + "." + name; }
};

// The types reflection can find, in the order they entered, grouped by module in the order the
// modules first entered. Any thread.
class ReflectionRegistry {
public:
    ReflectionRegistry() = delete;

    // The entered copy, which lives until Clear. A C++ type enters once; again replaces nothing.
    static const ReflectedType* Register(ReflectedType type);
    static const ReflectedType* Find(std::type_index cppType);
    // Modules in load order, each with its types in their order.
    static std::vector<const ReflectedType*> Types();
    static void Clear();
};

namespace detail {

template <class T> struct IsNullable : std::is_pointer<T> {};
template <class U> struct IsNullable<std::shared_ptr<U>> : std::true_type {};
template <class U> struct IsNullable<std::optional<U>> : std::true_type {};

std::string CastMessage(const std::string& from, const std::string& to);

// A value taken as T: the same type only, a missing value only for a type that can be null.
template <class T> T Cast(const std::any& value) {
    if constexpr (std::is_same_v<T, std::any>) {
        return value;
    } else {
        if (!value.has_value()) {
            if constexpr (IsNullable<T>::value) return T{};
            throw InvalidCastError(CastMessage("null", Engine::Demangle(typeid(T).name())));
        }
        if (const T* typed = std::any_cast<T>(&value)) return *typed;
        throw InvalidCastError(
            CastMessage(Engine::Demangle(value.type().name()), Engine::Demangle(typeid(T).name())));
    }
}

template <class R, class F> std::any Returning(F&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return {};
    } else {
        return std::any(call());
    }
}

template <class... A, size_t... I, class F>
std::any Unpack(Arguments& args, F&& call, std::index_sequence<I...>) {
    return call(Cast<std::decay_t<A>>(args[I])...);
}

} // namespace detail

// Declares a type's members and enters it: TypeBuilder<Shop>("Shop", "Game", "game").Method(...).Register().
template <class C> class TypeBuilder {
public:
    TypeBuilder(std::string name, std::string nameSpace, std::string module) {
        _type.name = std::move(name);
        _type.nameSpace = std::move(nameSpace);
        _type.module = std::move(module);
        _type.cppType = typeid(C);
        if constexpr (std::is_base_of_v<Engine::Serializable, C>)
            _type.serializable = [](void* instance) -> Engine::Serializable* {
                return static_cast<C*>(instance);
            };
    }

    // A base entered before: its members are found through this type too.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        _type.base = ReflectionRegistry::Find(typeid(B));
        return *this;
    }

    template <class R, class... A> TypeBuilder& Method(std::string name, R (C::*fn)(A...)) {
        return AddMethod<R, A...>(std::move(name), false, [fn](void* self, auto&&... args) -> R {
            return (static_cast<C*>(self)->*fn)(std::forward<decltype(args)>(args)...);
        });
    }
    template <class R, class... A> TypeBuilder& Method(std::string name, R (C::*fn)(A...) const) {
        return AddMethod<R, A...>(std::move(name), false, [fn](void* self, auto&&... args) -> R {
            return (static_cast<const C*>(self)->*fn)(std::forward<decltype(args)>(args)...);
        });
    }
    template <class R, class... A> TypeBuilder& StaticMethod(std::string name, R (*fn)(A...)) {
        return AddMethod<R, A...>(std::move(name), true, [fn](void*, auto&&... args) -> R {
            return fn(std::forward<decltype(args)>(args)...);
        });
    }

    template <class V>
    TypeBuilder& Property(std::string name, V (C::*getter)() const, void (C::*setter)(V) = nullptr) {
        ReflectedType::Property property{std::move(name), false, nullptr, nullptr};
        property.get = [getter](void* self) { return std::any((static_cast<const C*>(self)->*getter)()); };
        if (setter)
            property.set = [setter](void* self, const std::any& value) {
                (static_cast<C*>(self)->*setter)(detail::Cast<std::decay_t<V>>(value));
            };
        _type.properties.push_back(std::move(property));
        return *this;
    }
    template <class V>
    TypeBuilder& StaticProperty(std::string name, std::function<V()> getter,
                                std::function<void(V)> setter = {}) {
        ReflectedType::Property property{std::move(name), true, nullptr, nullptr};
        property.get = [getter](void*) { return std::any(getter()); };
        if (setter)
            property.set = [setter](void*, const std::any& value) {
                setter(detail::Cast<std::decay_t<V>>(value));
            };
        _type.properties.push_back(std::move(property));
        return *this;
    }
    template <class V> TypeBuilder& StaticField(std::string name, V* field) {
        ReflectedType::Property entry{std::move(name), true, nullptr, nullptr};
        entry.get = [field](void*) { return std::any(*field); };
        entry.set = [field](void*, const std::any& value) { *field = detail::Cast<V>(value); };
        _type.staticFields.push_back(std::move(entry));
        return *this;
    }

    const ReflectedType* Register() { return ReflectionRegistry::Register(std::move(_type)); }

private:
    template <class R, class... A, class F> TypeBuilder& AddMethod(std::string name, bool isStatic, F call) {
        ReflectedType::Method method{std::move(name), isStatic, sizeof...(A), nullptr};
        method.call = [call](void* self, Arguments& args) -> std::any {
            if (args.size() != sizeof...(A)) throw ReflectionError("Parameter count mismatch.");
            return detail::Unpack<A...>(
                args,
                [&](auto&&... typed) {
                    return detail::Returning<R>(
                        [&]() -> R { return call(self, std::forward<decltype(typed)>(typed)...); });
                },
                std::index_sequence_for<A...>{});
        };
        _type.methods.push_back(std::move(method));
        return *this;
    }

    ReflectedType _type;
};

} // namespace QDKit
