/*
 * Answers whether the network is reachable from a value set in code, else from the device
 * profile's internet section, else true.
 */
#include "Externals/Reachability.h"

#include <optional>

#include "Engine/Application.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

namespace {

std::optional<bool>& Override() {
    static std::optional<bool> value;
    static const bool registered = (Engine::RegisterStaticReset([] { value.reset(); }), true);
    (void)registered;
    return value;
}

} // namespace

bool Reachability::IsReachable() {
    // An override of false is still an override: the test is whether a value is present, not what
    // it is.
    if (Override()) return *Override();
    auto internet = DeviceProfile::Section("internet");
    if (internet && internet->is_object()) {
        auto it = internet->find("reachable");
        if (it != internet->end() && it->is_boolean()) return it->get<bool>();
    }
    return true;
}

void Reachability::SetReachable(bool reachable) {
    Override() = reachable;
}

void Reachability::Reset() {
    Override().reset();
}

} // namespace Externals
