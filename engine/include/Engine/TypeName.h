#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// Readable name of a mangled type name ("Engine::Transform").
std::string Demangle(const char* mangled);

// The simple name of a type: no namespaces, no template arguments ("Transform").
std::string SimpleTypeName(const std::type_info& type);
// The same for an already readable name.
std::string SimplifyTypeName(std::string readable);

template <class T> const std::string& SimpleTypeNameOf() {
    static const std::string name = SimpleTypeName(typeid(T));
    return name;
}

} // namespace Engine
