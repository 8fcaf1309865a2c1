/*
 * Holds the literal strings and numbers that different scripts must agree on, grouped by namespace
 * according to where they are used. Nearly all of it is plain data; the one function maps a reward
 * type to its placement string. The strings act as lookup keys, so their exact text matters, while
 * the constant names can change freely along with their users.
 */
#pragma once

#include "flow/state/RewardType.h"

// The keys and values the game's scripts share.
namespace Infrastructure::Constants {

inline constexpr float ONE_SECOND_TIME_STEP = 1.0f;

namespace SceneIndexes {
// The scene numbers run from 0 to 4 without a gap; inserting a scene in the middle shifts those
// after it.
inline constexpr int LOADING_SCREEN_SCENE_INDEX = 0;
inline constexpr int PRELOADER_SCENE_INDEX = 1;
inline constexpr int MAIN_MENU_SCENE_INDEX = 2;
inline constexpr int MAIN_SCENE_INDEX = 3;
inline constexpr int BONUS_SCENE_INDEX = 4;
} // namespace SceneIndexes

namespace PlayerPrefsKeyNames {
// These name values kept on the player's device. Changing a text leaves existing saves under the
// old key, where the new one no longer finds them.
inline constexpr const char* PLAYER_LEVEL = "Level";
inline constexpr const char* CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
inline constexpr const char* CURRENT_BONUS_LEVEL_NUMBER = "CurrentBonusLevelNumber";
inline constexpr const char* ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
inline constexpr const char* ALL_BONUS_LEVELS_COMPLETED = "AllLevelsCompleted";
inline constexpr const char* TUTORIAL_COMPLETED = "TutorialCompleted";
inline constexpr const char* BOOSTER_TUTORIAL_COMPLETED = "BoosterTutorialCompleted";
inline constexpr const char* HEALTH_TIMER_KEY = "HealthTimer";
// The constant's name and its text order the words differently, so search for both when tracing a
// key.
inline constexpr const char* LAST_TIME_EXIT_KEY = "LastExitTime";
inline constexpr const char* INFINITY_HEALTH_FOREVER_KEY = "InfinityHealthForever";
inline constexpr const char* INFINITY_HEALTH_KEY_TEMPORARY = "InfinityHealthTemporary";
inline constexpr const char* PREMIUM_HEALTH_LIMIT = "PremiumHealthLimit";
inline constexpr const char* TEMPORARY_INFINITY_TIMER_KEY = "TemporaryInfinityTimer";
inline constexpr const char* FIRST_START = "IsFirstStart";
inline constexpr const char* CURRENT_GROUP_CAPACITY = "CurrentGroupCapacity";
inline constexpr const char* TIMER_OFF = "TimerOff";
inline constexpr const char* PREVIOUS_PLACE = "PreviousPlace";
} // namespace PlayerPrefsKeyNames

namespace SavePrefix {
inline constexpr const char* BONUS_DAY_PREFIX = "BonusDay_";
// Differs from FIRST_START only by the trailing underscore, which leaves room for a suffix; the
// two are separate keys.
inline constexpr const char* IS_FIRST_START_PREFIX = "IsFirstStart_";
} // namespace SavePrefix

namespace SavePostfix {
// Meant for the end of a key, so the underscore comes first here and last in the prefixes.
inline constexpr const char* COUNT_KEY = "_CountKey";
} // namespace SavePostfix

namespace SavableValuePrefix {
// The trailing space is part of the key: "Level" becomes "IntDataValue Level". The savable value
// classes spell the same four prefixes as literals of their own, so a change here has to be made
// there too.
inline constexpr const char* INT_DATA_VALUE = "IntDataValue ";
inline constexpr const char* FLOAT_DATA_VALUE = "FloatDataValue ";
inline constexpr const char* STRING_DATA_VALUE = "StringDataValue ";
inline constexpr const char* BOOL_DATA_VALUE = "BoolDataValue ";
} // namespace SavableValuePrefix

namespace RemoteConfigKeys {
// Remote values are matched by exact text, so a renamed key finds nothing until the remote side
// uses the new name as well.
inline constexpr const char* LEVEL_DURATION = "level_duration";
inline constexpr const char* LEVEL_BLOCK_START = "level_block_start";
inline constexpr const char* LEVELS_IN_BLOCK = "levels_in_block";
inline constexpr const char* EXIT_AFTER_BLOCK = "exit_after_block";
inline constexpr const char* RESTART_MODE = "restart_mode";
inline constexpr const char* ECONOMY_MODEL = "economy_model";
inline constexpr const char* LEVEL_COMPLITION = "level_complition";
inline constexpr const char* BOOSTERS = "boosters";
inline constexpr const char* REWARD_PURCHASE = "reward_purchase";
} // namespace RemoteConfigKeys

namespace LevelExitCatcherKeys {
inline constexpr const char* LAST_STARTED_LEVEL = "exit_catcher_last_started_level";
inline constexpr const char* LAST_ENDED_LEVEL = "exit_catcher_last_ended_level";
} // namespace LevelExitCatcherKeys

namespace RewardPlacements {
inline constexpr const char* UNKNOWN = "getUnknown";
inline constexpr const char* ADDITIONAL_SOCKET = "getAdditionalSocket";
inline constexpr const char* REMOVE_BOLT = "getRemoveBolt";
inline constexpr const char* REMOVE_PLANK = "getRemovePlank";
inline constexpr const char* ADD_TIME = "getAddTime";
inline constexpr const char* ADD_HEALTH = "getAddHealth";
inline constexpr const char* BONUS_LEVEL = "getBonusLevel";
inline constexpr const char* RESTART_BONUS_LEVEL = "getRestartBonusLevel";

// The ad placement of a reward type; the types without one of their own share UNKNOWN.
inline const char* GetByType(RewardType type) {
    // The default branch also takes any new reward type, so adding one compiles quietly and
    // reports UNKNOWN until it gets a case here. The returned pointers are string literals: they
    // stay valid for the whole run and must not be freed.
    switch (type) {
    case RewardType::BonusLevel:
        return BONUS_LEVEL;
    case RewardType::RemoveBolt:
        return REMOVE_BOLT;
    case RewardType::AdditionalSocket:
        return ADDITIONAL_SOCKET;
    case RewardType::RestartBonusLevel:
        return RESTART_BONUS_LEVEL;
    case RewardType::AddTime:
        return ADD_TIME;
    case RewardType::AddHealth:
        return ADD_HEALTH;
    case RewardType::RemovePlank:
        return REMOVE_PLANK;
    default:
        return UNKNOWN;
    }
}
} // namespace RewardPlacements

} // namespace Infrastructure::Constants
