#pragma once

namespace PhysicalInteractEvents {

// Contact kinds a relay passes on; any bitwise combination, 0 relays nothing.
enum class InteractType : int {
    None = 0,
    CollisionEnter = 1,
    CollisionExit = 2,
    TriggerEnter = 4,
    TriggerExit = 8,
};

constexpr InteractType operator|(InteractType a, InteractType b) {
    return static_cast<InteractType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(InteractType set, InteractType flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

} // namespace PhysicalInteractEvents
