#include "qdkit/ReflectionHelper.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>

namespace QDKit {

namespace {

struct Registry {
    std::mutex lock;
    std::deque<ReflectedType> types;  // stable addresses
    std::vector<std::string> modules; // load order
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The type and its bases, nearest first.
template <class F> auto Walk(const ReflectedType* type, F&& visit) -> decltype(visit(type)) {
    for (; type; type = type->base)
        if (auto found = visit(type)) return found;
    return {};
}

} // namespace

namespace detail {
std::string CastMessage(const std::string& from, const std::string& to) {
    return "Unable to cast object of type '" + from + "' to type '" + to + "'.";
}
} // namespace detail

const ReflectedType* ReflectionRegistry::Register(ReflectedType type) {
    auto& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (const auto& entered : registry.types)
        if (entered.cppType == type.cppType) return &entered;
    if (std::find(registry.modules.begin(), registry.modules.end(), type.module) == registry.modules.end())
        registry.modules.push_back(type.module);
    registry.types.push_back(std::move(type));
    return &registry.types.back();
}

const ReflectedType* ReflectionRegistry::Find(std::type_index cppType) {
    auto& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (const auto& entered : registry.types)
        if (entered.cppType == cppType) return &entered;
    return nullptr;
}

std::vector<const ReflectedType*> ReflectionRegistry::Types() {
    auto& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::vector<const ReflectedType*> ordered;
    for (const auto& module : registry.modules)
        for (const auto& type : registry.types)
            if (type.module == module) ordered.push_back(&type);
    return ordered;
}

void ReflectionRegistry::Clear() {
    auto& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.types.clear();
    registry.modules.clear();
}

const ReflectedType* ReflectionHelper::FindClass(const std::string& classname, const std::string& assembly) {
    std::vector<const ReflectedType*> candidates;
    for (const auto* type : ReflectionRegistry::Types())
        if (assembly.empty() || StartsWithIgnoringCase(type->module, assembly)) candidates.push_back(type);
    const std::function<bool(const ReflectedType*)> passes[] = {
        [&](const ReflectedType* t) { return t->FullName() == classname; },
        [&](const ReflectedType* t) { return t->name == classname; },
        [&](const ReflectedType* t) {
            return (t->nameSpace.empty() ? t->name : t->nameSpace + "." + t->name) == classname;
        },
    };
    for (const auto& pass : passes) {
        auto found = std::find_if(candidates.begin(), candidates.end(), pass);
        if (found != candidates.end()) return *found;
    }
    return nullptr;
}

std::optional<std::any> ReflectionHelper::Call(const ReflectedType* classFound, const std::string& methodName,
                                               ReflectionTarget obj, Arguments& arguments) {
    const ReflectedType::Method* method =
        Walk(classFound, [&](const ReflectedType* t) -> const ReflectedType::Method* {
            for (const auto& m : t->methods)
                if (m.name == methodName && m.parameterCount == arguments.size()) return &m;
            return nullptr;
        });
    if (!method) {
        Engine::Debug::LogError("Can't call " + TypeName(classFound) + "." + methodName);
        return std::nullopt;
    }
    if (!method->isStatic && !obj.Instance()) throw ReflectionError("Non-static method requires a target.");
    return method->call(method->isStatic ? nullptr : obj.Instance(), arguments);
}

ReflectionHelper::Member ReflectionHelper::FindMember(const ReflectedType* classFound,
                                                      const std::string& name, ReflectionTarget obj) {
    Member member;
    const bool isStatic = !obj.Instance();
    member.property = Walk(classFound, [&](const ReflectedType* t) -> const ReflectedType::Property* {
        for (const auto& p : t->properties)
            if (p.name == name && p.isStatic == isStatic) return &p;
        return nullptr;
    });
    if (member.property) {
        member.kind = Member::Property;
        return member;
    }
    if (isStatic) {
        member.property = Walk(classFound, [&](const ReflectedType* t) -> const ReflectedType::Property* {
            for (const auto& f : t->staticFields)
                if (f.name == name) return &f;
            return nullptr;
        });
        if (member.property) member.kind = Member::Property;
        return member;
    }
    // Instance fields: what the object declares to the field registry, when its type has them.
    const ReflectedType* declaring = Walk(classFound, [](const ReflectedType* t) -> const ReflectedType* {
        return t->serializable ? t : nullptr;
    });
    if (!declaring) return member;
    Engine::Serializable* object = declaring->serializable(obj.Instance());
    member.fields = std::make_shared<Engine::FieldRegistry>();
    object->DeclareFields(*member.fields);
    member.field = member.fields->Find(name);
    if (member.field && member.field->write) member.kind = Member::Field;
    return member;
}

void ReflectionHelper::NotImplemented() {
    throw NotImplementedError();
}

std::any ReflectionHelper::FindClassObject(const std::string&) {
    NotImplemented();
}

std::any ReflectionHelper::FindClassObjects(const std::string&) {
    NotImplemented();
}

std::any ReflectionHelper::GetStaticMethod(const ReflectedType*, const std::string&) {
    NotImplemented();
}

} // namespace QDKit
