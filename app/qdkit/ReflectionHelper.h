#pragma once

#include <any>
#include <optional>
#include <string>

#include "Engine/Debug.h"
#include "qdkit/ReflectionRegistry.h"

namespace QDKit {

// What reflection works on: an instance of a type, a type itself (for its static members), or none.
class ReflectionTarget {
public:
    ReflectionTarget() = default;
    static ReflectionTarget Type(const ReflectedType* type) {
        ReflectionTarget t;
        t._type = type;
        t._isType = type != nullptr;
        return t;
    }
    // An instance of a type that entered the registry (else a target without a type).
    template <class C> static ReflectionTarget Of(C& instance) {
        ReflectionTarget t;
        t._type = ReflectionRegistry::Find(typeid(C));
        t._instance = &instance;
        return t;
    }

    bool IsNone() const { return !_instance && !_isType; }
    bool IsType() const { return _isType; }
    const ReflectedType* GetType() const { return _type; }
    void* Instance() const { return _instance; }

private:
    const ReflectedType* _type = nullptr;
    void* _instance = nullptr;
    bool _isType = false;
};

// Finds types by name and reads, writes and calls their members by name. Members are found by
// exact name, through base types too; a target instance takes instance members, none takes
// static ones; properties come before fields. A missing member is an error line and the
// default value; a value of the wrong type is an InvalidCastError to the caller, and what the
// member itself raises reaches the caller as it is.
class ReflectionHelper {
public:
    ReflectionHelper() = delete;

    // By full name, then short name, then namespace-qualified name, over the modules whose name
    // starts with `assembly` (any letter case; every module when empty).
    static const ReflectedType* FindClass(const std::string& classname, const std::string& assembly = "");

    template <class T>
    static T Invoke(const std::string& classname, const std::string& methodName, const std::string& assembly,
                    ReflectionTarget obj, Arguments arguments) {
        const ReflectedType* type = !obj.IsNone() && classname.empty() && assembly.empty()
                                        ? obj.GetType()
                                        : FindClass(classname, assembly);
        return Invoke<T>(type, methodName, obj, std::move(arguments));
    }
    static std::any Invoke(ReflectionTarget obj, const std::string& methodName, Arguments arguments = {}) {
        return Invoke<std::any>(obj, methodName, std::move(arguments));
    }
    template <class T>
    static T Invoke(ReflectionTarget obj, const std::string& methodName, Arguments arguments = {}) {
        return Invoke<T>(obj.GetType(), methodName, obj.IsType() ? ReflectionTarget() : obj,
                         std::move(arguments));
    }
    // The first method of the name with as many parameters as there are arguments.
    template <class T>
    static T Invoke(const ReflectedType* classFound, const std::string& methodName, ReflectionTarget obj,
                    Arguments arguments) {
        std::optional<std::any> result = Call(classFound, methodName, obj, arguments);
        if (!result) return T{};
        return detail::Cast<T>(*result);
    }

    static std::any GetValue(const ReflectedType* classFound, const std::string& name, ReflectionTarget obj) {
        return GetValue<std::any>(classFound, name, obj);
    }
    template <class T>
    static T GetValue(const ReflectedType* classFound, const std::string& name, ReflectionTarget obj) {
        Member member = FindMember(classFound, name, obj);
        if (member.kind == Member::None) {
            Engine::Debug::LogError("Can't get value of " + TypeName(classFound) + "." + name);
            return T{};
        }
        if (member.kind == Member::Field) return FromJson<T>(member.field->write());
        return detail::Cast<T>(member.property->get(obj.Instance()));
    }
    template <class T> static T GetValue(ReflectionTarget obj, const std::string& name) {
        return GetValue<T>(obj.GetType(), name, obj.IsType() ? ReflectionTarget() : obj);
    }
    template <class T> static T GetFieldValue(ReflectionTarget o, const std::string& name) {
        return GetValue<T>(o, name);
    }

    template <class T>
    static void SetValue(const ReflectedType* classFound, const std::string& name, T value,
                         ReflectionTarget obj) {
        Member member = FindMember(classFound, name, obj);
        if (member.kind == Member::None || (member.kind != Member::Field && !member.property->set)) {
            Engine::Debug::LogError("Can't set value of " + TypeName(classFound) + "." + name);
            return;
        }
        if (member.kind == Member::Field) {
            try {
                member.field->read(Engine::detail::WriteValue(value));
            } catch (const Engine::JsonOverlayError& e) {
                throw InvalidCastError(e.what());
            }
            return;
        }
        member.property->set(obj.Instance(), std::any(std::move(value)));
    }
    template <class T> static void SetValue(ReflectionTarget obj, const std::string& name, T value) {
        SetValue<T>(obj.GetType(), name, std::move(value), obj.IsType() ? ReflectionTarget() : obj);
    }

    // Present, not implemented: each raises NotImplementedError.
    static std::any FindClassObject(const std::string& classname);
    static std::any FindClassObjects(const std::string& classname);
    static std::any GetStaticMethod(const ReflectedType* t, const std::string& methodName);
    template <class T> static T GetStaticPropValue(const ReflectedType*, const std::string&) {
        NotImplemented();
    }
    template <class T> static T GetStaticFieldValue(const ReflectedType*, const std::string&) {
        NotImplemented();
    }
    template <class T> static T GetPropertyValue(ReflectionTarget, const std::string&) { NotImplemented(); }
    template <class T> static T GetStaticFieldValue(ReflectionTarget, const std::string&) {
        NotImplemented();
    }
    template <class T> static T GetStaticPropertyValue(ReflectionTarget, const std::string&) {
        NotImplemented();
    }
    template <class T> static T GetStaticPropertyValue(const ReflectedType*, const std::string&) {
        NotImplemented();
    }
    template <class T> static void SetFieldValue(ReflectionTarget, const std::string&, T) {
        NotImplemented();
    }
    template <class T> static void SetPropertyValue(ReflectionTarget, const std::string&, T) {
        NotImplemented();
    }
    template <class T> static void SetStaticFieldValue(ReflectionTarget, const std::string&, T) {
        NotImplemented();
    }
    template <class T> static void SetStaticPropertyValue(ReflectionTarget, const std::string&, T) {
        NotImplemented();
    }

private:
    struct Member {
        enum Kind { None, Property, Field } kind = None;
        const ReflectedType::Property* property = nullptr;
        const Engine::FieldRegistry::Entry* field = nullptr;
        // Keeps the instance's declared fields while the entry is used.
        std::shared_ptr<Engine::FieldRegistry> fields;
    };

    [[noreturn]] static void NotImplemented();
    static std::string TypeName(const ReflectedType* type) { return type ? type->name : std::string(); }
    // Nothing when no method was found (after its error line).
    static std::optional<std::any> Call(const ReflectedType* classFound, const std::string& methodName,
                                        ReflectionTarget obj, Arguments& arguments);
    static Member FindMember(const ReflectedType* classFound, const std::string& name, ReflectionTarget obj);

    template <class T> static T FromJson(const Engine::Json& value) {
        if constexpr (std::is_same_v<T, std::any>) {
            return std::any(value);
        } else if constexpr (std::is_same_v<T, Engine::Json>) {
            return value;
        } else {
            T result{};
            try {
                Engine::detail::ReadValue(value, result);
            } catch (const Engine::JsonOverlayError& e) {
                throw InvalidCastError(e.what());
            } catch (const nlohmann::json::exception& e) {
                throw InvalidCastError(e.what());
            }
            return result;
        }
    }
};

} // namespace QDKit
