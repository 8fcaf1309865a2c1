#pragma once

#include <string>
#include <typeinfo>

#include "Engine/TypeName.h"

namespace FelsorSDK {

// A type's full name as the kit's log lines write it ("FelsorSDK.Utils.Foo").
inline std::string FullTypeName(const std::type_info& type) {
    std::string name = Engine::Demangle(type.name());
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
    return name;
}

} // namespace FelsorSDK
