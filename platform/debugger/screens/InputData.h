#pragma once

#include <string>
#include <typeinfo>

#include "Engine/TypeName.h"

namespace TessorinSDK::Debugger {

// Base of the records that widgets and screens are initialized with; each expects its own kind.
struct InputData {
    virtual ~InputData() = default;
};

// A widget that refreshes itself each frame while its screen shows.
class IReloadable {
public:
    virtual ~IReloadable() = default;
    virtual void Reload() = 0;
};

// The full class name of an input, for the rejection messages; "" for none.
inline std::string InputClassName(const InputData* data) {
    return data ? Engine::Demangle(typeid(*data).name()) : std::string();
}

} // namespace TessorinSDK::Debugger
