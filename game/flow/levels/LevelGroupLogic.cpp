#include "flow/levels/LevelGroupLogic.h"

#include <string>

#include "Engine/Debug.h"
#include "flow/state/Constants.h"
#include "flow/state/GameConfigTable.h"
#include "flow/state/Statistics.h"

namespace Infrastructure {

namespace Keys = Constants::RemoteConfigKeys;

int LevelGroupLogic::GetGroupIndex() {
    const auto readStart = GameConfigTable::GetInt(Keys::LEVEL_BLOCK_START, 0);
    const auto readPer = GameConfigTable::GetInt(Keys::LEVELS_IN_BLOCK, 3);
    // An invalid cast (logged by the table) fails the read: the statistics stay as they are.
    if (!readStart || !readPer) return 0;
    const int start = *readStart;
    int per = *readPer;
    Engine::Debug::Log("[LevelGroupLogic] Block Start " + std::to_string(start));
    if (start <= 0) {
        Statistics::SetCurrentGroupCapacity(1);
        return 0;
    }
    if (per < 1) {
        // A remainder by zero or a negative block has no meaning: levels stand alone.
        Engine::Debug::LogWarning("[LevelGroupLogic] levels_in_block " + std::to_string(per) +
                                  " is below 1; blocks are off");
        per = 1;
    }
    const int index = Statistics::CurrentLevelIndex();
    Statistics::SetCurrentGroupCapacity(index >= start - 1 ? per : 1);
    const int capacity = Statistics::CurrentGroupCapacity();
    // An index before the first block has capacity 1, so the remainder is 0 there.
    const long long offset = static_cast<long long>(index) - (start - 1);
    return static_cast<int>(offset % capacity);
}

bool LevelGroupLogic::IsLevelGroupActive() {
    return Statistics::CurrentGroupCapacity() > 1;
}

bool LevelGroupLogic::IsExitAfterGroup() {
    return GameConfigTable::GetBool(Keys::EXIT_AFTER_BLOCK, false).value_or(false);
}

} // namespace Infrastructure
