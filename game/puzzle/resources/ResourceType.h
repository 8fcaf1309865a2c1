#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Gameplay {

// The member names are also the save keys of the resource store.
enum class ResourceType : int32_t {
    Coin = 0,
    Health = 1,
    Ticket = 2,
    Star = 3,
    WeeklyStar = 4,
};

// Every member, in enumeration order.
inline constexpr std::array<ResourceType, 5> AllResourceTypes = {ResourceType::Coin, ResourceType::Health,
                                                                 ResourceType::Ticket, ResourceType::Star,
                                                                 ResourceType::WeeklyStar};

// The member's name; a value outside the enumeration gives its decimal number.
std::string ToString(ResourceType type);

} // namespace Gameplay
