/*
 * Turns a C++ type's runtime name into a short readable one: the ABI name is demangled, then cut
 * down to its last part.
 */
#include "Engine/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::string SimpleTypeName(const std::type_info& type) { return SimplifyTypeName(Demangle(type.name())); }

std::string SimplifyTypeName(std::string full) {
    // Drop template arguments, then everything up to the last scope separator.
    if (auto angle = full.find('<'); angle != std::string::npos) full.erase(angle);
    // Template arguments must go first: "A::Pool<B::Item>" becomes "A::Pool", then "Pool"; in the
    // other order it would end as "Item>".
    if (auto scope = full.rfind("::"); scope != std::string::npos) full.erase(0, scope + 2);
    return full;
}

} // namespace Engine
