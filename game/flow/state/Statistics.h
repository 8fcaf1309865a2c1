#pragma once

#include <string>

#include "flow/state/RewardType.h"

namespace Infrastructure {

// The game's stored progress under fixed preference keys. Flags are integers
// that read true only when exactly 1; every property write flushes the store.
class Statistics {
public:
    Statistics() = delete;

    static int PlayerLevel();
    static void SetPlayerLevel(int value);
    static int CurrentLevelIndex();
    static void SetCurrentLevelIndex(int value);
    static int CurrentBonusLevelIndex();
    static void SetCurrentBonusLevelIndex(int value);
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);
    // Shares its key with AllLevelsCompleted: one flag for main and bonus levels.
    static bool AllBonusLevelsCompleted();
    static void SetAllBonusLevelsCompleted(bool value);
    static bool TutorialCompleted();
    static void SetTutorialCompleted(bool value);
    static bool BoosterTutorialCompleted();
    static void SetBoosterTutorialCompleted(bool value);
    static bool IsFirstStart();
    static void SetIsFirstStart(bool value);
    static int CurrentGroupCapacity();
    static void SetCurrentGroupCapacity(int value);

    // Under the kind's name + "_CountKey"; writes never go below 0 and do not flush.
    static int GetBoosterCount(RewardType type);
    static void SetBoosterCount(RewardType type, int count);
    static void AddBoosterCount(RewardType type, int additionalValue);
    static std::string BoosterCountKey(RewardType type);

    // In memory only: the calendar day of the running bonus level.
    static int CurrentBonusLevelNumber();
    static void SetCurrentBonusLevelNumber(int value);

    // Today's day of the month and the days of this month, local time of the engine clock.
    static int CurrentDate();
    static int DayInMonth();

    // Each write flushes the store.
    static float GetFloat(const std::string& key, float defaultValue);
    static int GetInt(const std::string& key, int defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static void EnsureResetRegistered();

private:
    static inline int _currentBonusLevelNumber = 0;
};

} // namespace Infrastructure
