/*
 * Maps each kind to the fixed text under which its values are saved, so a changed string no longer
 * finds data stored before.
 */
#include "puzzle/resources/ResourceType.h"

namespace Gameplay {

std::string ToString(ResourceType type) {
    switch (type) {
    case ResourceType::Coin:
        return "Coin";
    case ResourceType::Health:
        return "Health";
    case ResourceType::Ticket:
        return "Ticket";
    case ResourceType::Star:
        return "Star";
    case ResourceType::WeeklyStar:
        return "WeeklyStar";
    }
    return std::to_string(static_cast<int32_t>(type));
}

} // namespace Gameplay
