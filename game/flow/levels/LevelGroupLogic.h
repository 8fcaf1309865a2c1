#pragma once

namespace Infrastructure {

// Blocks of main levels played as stages of one level, from "level_block_start" on.
class LevelGroupLogic {
public:
    LevelGroupLogic() = delete;

    // The current level's stage inside its block, 0-based; stores the block's size as
    // Statistics::CurrentGroupCapacity (1 outside blocks). A block size below 1 is taken as 1.
    static int GetGroupIndex();
    static bool IsLevelGroupActive();
    static bool IsExitAfterGroup();
};

} // namespace Infrastructure
