// Preference keys are the contract with what earlier runs stored: a renamed key loses the player's
// coins, progress or first-launch flag without any test of the code's own round trip noticing.
// The texts below are written by hand, not taken from the constants, so a changed key fails here.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Clock.h"
#include "Engine/PlayerPrefs.h"
#include "ads/AdsCounters.h"
#include "ads/AdsUtils.h"
#include "api/EventTracker.h"
#include "api/ScoreReportStore.h"
#include "api/TNAPI.h"
#include "api/identifiers/UserIdGetters.h"
#include "core/analytics/Analytics.h"
#include "debugger/RemoteConfigOverrideManager.h"
#include "flow/controllers/BonusLevelController.h"
#include "flow/menu/BonusLevelLoader.h"
#include "flow/state/Constants.h"
#include "flow/state/DataValueSavable.h"
#include "flow/state/Settings.h"
#include "flow/state/Statistics.h"
#include "kit/app/FelsorApp.h"
#include "kit/localization/LanguageController.h"
#include "kit/remoteconfig/RcOverridesController.h"
#include "kit/remoteconfig/RemoteGameConfig.h"
#include "meta/FraudDetector.h"
#include "meta/FraudDetectorPersistence.h"
#include "meta/MetaService.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/WeeklyStarResetter.h"
#include "ui/popups/RateUsPopUp.h"

namespace {

using Engine::PlayerPrefs;

// Pins the texts of the preference keys in two ways. The first test compares key constants with
// literals and never touches the store. The second runs the code that writes, then asks
// PlayerPrefs whether the expected keys exist, which also covers keys put together at run time
// from a prefix and a name. A row of either table stands alone, so one changed key does not hide
// another. A constant whose text changes on purpose needs its literal changed here by hand, and
// data already stored under the old text is not found under the new one.
struct KeyRow {
    const char* name;
    // A std::string and not a pointer, so that EXPECT_EQ against the literal compares characters.
    // With const char* on both sides it would compare addresses, and equal texts could fail or
    // pass by chance.
    std::string key;
    const char* stored;
};

// The stringized argument keeps the constant's spelling as the row writes it, alias included, so a
// failure reads for example "Names::PLAYER_LEVEL". The text alone would not do, because some rows
// expect the same one: "isClBlock" is listed for Fraud::KEY_IS_BLOCKED and again for
// FraudDetectorHandler::kBlockKey.
#define KEY(constant, stored)                                                                                \
    KeyRow {                                                                                                 \
#constant, constant, stored                                                                          \
    }

// Only constants are read, so a plain TEST without an Application is enough. Spaces and
// underscores at the end of a prefix belong to its text: "IntDataValue " followed by Coin has to
// give "IntDataValue Coin", and dropping the space would move each stored integer to another key.
// Rows are compared one at a time, so the test does not ask for the texts to differ from each
// other. EXPECT keeps the loop going, and one run lists all the constants that changed.
TEST(StoredKeys, EveryKeyConstantKeepsItsText) {
    namespace Names = Infrastructure::Constants::PlayerPrefsKeyNames;
    namespace Prefix = Infrastructure::Constants::SavePrefix;
    namespace Postfix = Infrastructure::Constants::SavePostfix;
    namespace Savable = Infrastructure::Constants::SavableValuePrefix;
    namespace ExitKeys = Infrastructure::Constants::LevelExitCatcherKeys;
    using Ads = TessorinSDK::Ads::AdsCounters;
    using Fraud = TessorinSDK::FraudDetectorPersistence;
    using Stats = TessorinApi::PlayerStatsController;
    // clang-format off
    const std::vector<KeyRow> rows = {
        // studio kit
        KEY(FelsorSDK::App::FelsorApp::IS_FIRST_LAUNCH_KEY, "FelsorApp.is_first_launch"),
        KEY(FelsorSDK::RemoteConfigOverride::RcOverridesStorage::PlayerPrefsKey, "rc_overrides_json"),
        KEY(FelsorSDK::RemoteConfig::RemoteGameConfig::kPrefPrefix, "Gamec_"),
        KEY(FelsorSDK::Localization::LanguageController::SelectedKey, "LocalizationSelected"),
        // game
        KEY(Names::PLAYER_LEVEL, "Level"),
        KEY(Names::CURRENT_LEVEL_NUMBER, "CurrentLevelNumber"),
        KEY(Names::CURRENT_BONUS_LEVEL_NUMBER, "CurrentBonusLevelNumber"),
        KEY(Names::ALL_LEVELS_COMPLETED, "AllLevelsCompleted"),
        KEY(Names::ALL_BONUS_LEVELS_COMPLETED, "AllLevelsCompleted"),
        KEY(Names::TUTORIAL_COMPLETED, "TutorialCompleted"),
        KEY(Names::BOOSTER_TUTORIAL_COMPLETED, "BoosterTutorialCompleted"),
        KEY(Names::HEALTH_TIMER_KEY, "HealthTimer"),
        KEY(Names::LAST_TIME_EXIT_KEY, "LastExitTime"),
        KEY(Names::INFINITY_HEALTH_FOREVER_KEY, "InfinityHealthForever"),
        KEY(Names::INFINITY_HEALTH_KEY_TEMPORARY, "InfinityHealthTemporary"),
        KEY(Names::PREMIUM_HEALTH_LIMIT, "PremiumHealthLimit"),
        KEY(Names::TEMPORARY_INFINITY_TIMER_KEY, "TemporaryInfinityTimer"),
        KEY(Names::FIRST_START, "IsFirstStart"),
        KEY(Names::CURRENT_GROUP_CAPACITY, "CurrentGroupCapacity"),
        KEY(Names::TIMER_OFF, "TimerOff"),
        KEY(Names::PREVIOUS_PLACE, "PreviousPlace"),
        KEY(Prefix::BONUS_DAY_PREFIX, "BonusDay_"),
        KEY(Prefix::IS_FIRST_START_PREFIX, "IsFirstStart_"),
        KEY(Postfix::COUNT_KEY, "_CountKey"),
        KEY(Savable::INT_DATA_VALUE, "IntDataValue "),
        KEY(Savable::FLOAT_DATA_VALUE, "FloatDataValue "),
        KEY(Savable::STRING_DATA_VALUE, "StringDataValue "),
        KEY(Savable::BOOL_DATA_VALUE, "BoolDataValue "),
        KEY(ExitKeys::LAST_STARTED_LEVEL, "exit_catcher_last_started_level"),
        KEY(ExitKeys::LAST_ENDED_LEVEL, "exit_catcher_last_ended_level"),
        KEY(Infrastructure::BonusLevelLoader::MarksMonthKey, "BonusDay_Month"),
        KEY(Gameplay::WeeklyStarResetter::LAST_CHECK_KEY, "LastCheckTime"),
        KEY(Tindalwick::Scripts::RateUsPopUp::RateUsHandler::NeverShowPopupKey, "NeverShowPopup"),
        KEY(Tindalwick::Scripts::RateUsPopUp::RateUsHandler::NumberOfSessionsKey, "NumberOfSessions"),
        // platform SDK
        KEY(TessorinSDK::MetaService::COIN_BALANCE_KEY, "TessorinSDK_CoinBalance"),
        KEY(TessorinSDK::MetaService::CASHOUT_DATA_KEY, "TessorinSDK_CashoutData"),
        KEY(TessorinSDK::MetaService::EARNINGS_DATA_KEY, "TessorinSDK_EarningsData"),
        KEY(Stats::kTotalSessionsKey, "TN_STATS_TOTAL_SESSIONS_PLAYED"),
        KEY(Stats::kTotalGamesKey, "TN_STATS_TOTAL_GAMES_PLAYED"),
        KEY(Stats::kSessionIdKey, "TN_SESSION_ID"),
        KEY(Stats::kSessionLengthKey, "TN_SESSION_LENGTH"),
        KEY(TessorinApi::TNAPI::kFirstLaunchKey, "tn_first_launch_tracked"),
        KEY(TessorinApi::TNAPI::kHasUserIdKey, "HAS_TN_USER_ID"),
        KEY(QDKit::UserId::ContentReaderUserid::PREFS_KEY_USERIDCONTENT, "c_userid_cached"),
        KEY(TessorinSDK::ScoreReportStore::kPrefsKey, "ScoreStatSender_PendingReports"),
        KEY(TessorinSDK::Analytics::QUEUE_PREFS_KEY, "Analytics_EventQueue"),
        KEY(TessorinSDK::Debugger::RemoteConfigOverrideManager::OVERRIDE_PREFIX, "RemoteConfig_Override_"),
        KEY(TessorinSDK::Debugger::RemoteConfigOverrideManager::OVERRIDE_KEYS_KEY, "RemoteConfig_OverrideKeys"),
        // automation detector
        KEY(Fraud::KEY_IS_BLOCKED, "isClBlock"),
        KEY(Fraud::KEY_BLOCKED_TIME, "ClBlockDT"),
        KEY(Fraud::KEY_NO_MOTION_TIME, "AccumNoMotionTime"),
        KEY(Fraud::KEY_BLOCKS_COUNT, "ClBCounter"),
        KEY(Fraud::KEY_FRAUD_CASE_ID, "FraudCaseId"),
        KEY(Fraud::KEY_POPUP_PENDING, "PopupPending"),
        KEY(TessorinSDK::FraudDetectorHandler::kBlockKey, "isClBlock"),
        // ads
        KEY(TessorinSDK::Ads::AdsUtils::adsEnabledPlayerPrefString, "ALLINONE_ADS_ENABLED"),
        KEY(TessorinSDK::Ads::AdsUtils::KEY_SESSION_END_TIME, "adnetwSessionEndTime"),
        KEY(Ads::KEY_SHOW, "show"),
        KEY(Ads::KEY_CLICK, "click"),
        KEY(Ads::KEY_REWARD, "rew"),
        KEY(Ads::KEY_PAID, "paid"),
        KEY(Ads::KEY_BANNER_CLICK, "banner_click"),
        KEY(Ads::KEY_BANNER_REVENUE, "banner_paid"),
        KEY(Ads::KEY_INTER_SHOW, "inter_show"),
        KEY(Ads::KEY_INTER_CLICK, "inter_click"),
        KEY(Ads::KEY_REW_SHOW, "rewarded_show"),
        KEY(Ads::KEY_REW_CLICK, "rewarded_click"),
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(row.key, row.stored) << row.name;
}

#undef KEY

// The writes below go through static setters, which need a running Application. As a member it is
// built anew for each TEST_F and torn down after it, so what these rows write does not stay behind
// for another test.
class StoredKeysTest : public ::testing::Test {
protected:
    Engine::Application app; // a memory-only store and every static reset
};

// Keys made by the code (a prefix and a name, or a literal at the call): what a write leaves in
// the store, read back under its text.
TEST_F(StoredKeysTest, TheCodeWritesUnderTheseKeys) {
    using Infrastructure::RewardType;
    // One group of writes with the keys it must leave behind. The list names the least that has to
    // be there: further keys left by the same write are not reported.
    struct Row {
        const char* what;
        // Rows hold closures and not results, because the table is built in full before the loop
        // starts. Writing while the table is being built would put all writes ahead of the first
        // Close.
        std::function<void()> write;
        std::vector<const char*> stored;
    };
    // The values written are arbitrary, since the loop only asks whether a key exists. A new row
    // needs a label, a closure that does the write, and the full key texts written out by hand.
    const std::vector<Row> rows = {
        {"player level", [] { Infrastructure::Statistics::SetPlayerLevel(4); }, {"Level"}},
        {"level index", [] { Infrastructure::Statistics::SetCurrentLevelIndex(3); }, {"CurrentLevelNumber"}},
        {"bonus level index",
         [] { Infrastructure::Statistics::SetCurrentBonusLevelIndex(2); },
         {"CurrentBonusLevelNumber"}},
        {"all levels completed",
         [] { Infrastructure::Statistics::SetAllLevelsCompleted(true); },
         {"AllLevelsCompleted"}},
        {"tutorial completed",
         [] { Infrastructure::Statistics::SetTutorialCompleted(true); },
         {"TutorialCompleted"}},
        {"booster tutorial completed",
         [] { Infrastructure::Statistics::SetBoosterTutorialCompleted(true); },
         {"BoosterTutorialCompleted"}},
        {"first start", [] { Infrastructure::Statistics::SetIsFirstStart(false); }, {"IsFirstStart"}},
        {"group capacity",
         [] { Infrastructure::Statistics::SetCurrentGroupCapacity(2); },
         {"CurrentGroupCapacity"}},
        {"booster count",
         [] { Infrastructure::Statistics::SetBoosterCount(RewardType::RemoveBolt, 2); },
         {"RemoveBolt_CountKey"}},
        {"sound and vibration",
         [] {
             // These two expect bare names, with no type prefix in front as the savables further
             // down have.
             Infrastructure::Settings::SetSoundEnabled(false);
             Infrastructure::Settings::SetVibrationEnabled(false);
         },
         {"Sound", "Vibration"}},
        {"coins, lives and infinite lives",
         [] {
             // A resource's name alone is not its key. The amount goes under the integer prefix,
             // so adding coins must leave "IntDataValue Coin".
             Gameplay::ResourceHandler::AddResource(Gameplay::ResourceType::Coin, 5);
             Gameplay::ResourceHandler::AddResource(Gameplay::ResourceType::Health, 1);
             // Lives use the name Health twice, once for the count and once for the infinity flag.
             // Only the type prefix keeps them apart, as "IntDataValue Health" and "BoolDataValue
             // Health"; without it the two would share one key.
             Gameplay::ResourceHandler::SetInfinity(Gameplay::ResourceType::Health, true);
         },
         {"IntDataValue Coin", "IntDataValue Health", "BoolDataValue Health"}},
        {"savables of each kind",
         [] {
             // The constructor takes only the name, and the class puts its type's prefix in front:
             // "TimerOff" becomes "BoolDataValue TimerOff". SetValue and Save are run as a pair
             // for each kind, so the row vouches for the two together and does not tell which of
             // them reaches the store.
             Infrastructure::BoolDataValueSavable flag("TimerOff");
             flag.SetValue(true);
             flag.Save();
             Infrastructure::IntDataValueSavable count("_showPopupCount");
             count.SetValue(1);
             count.Save();
             Infrastructure::FloatDataValueSavable number("f");
             number.SetValue(1.5f);
             number.Save();
             Infrastructure::StringDataValueSavable text("s");
             text.SetValue("x");
             text.Save();
             // A vector takes two keys, one for each component, with the axis inside the prefix
             // and not after the name: "Vector2IntXDataValue p" and "Vector2IntYDataValue p". Both
             // must be found, as half a pair could not restore the point.
             Infrastructure::Vector2IntDataValueSavable point("p");
             point.SetValue({1, 2});
             point.Save();
         },
         {"BoolDataValue TimerOff", "IntDataValue _showPopupCount", "FloatDataValue f", "StringDataValue s",
          "Vector2IntXDataValue p", "Vector2IntYDataValue p"}},
        {"bonus days",
         [] {
             // Here the row itself does the write, so only the key builders are under test. Day 3
             // must give "BonusDay_3_Started" and "BonusDay_3_Complete", which is the BonusDay_
             // prefix, the day's number and the mark's name.
             PlayerPrefs::SetInt(Infrastructure::BonusLevelController::DayStartedKey(3), 1);
             PlayerPrefs::SetInt(Infrastructure::BonusLevelController::DayCompleteKey(3), 1);
         },
         {"BonusDay_3_Started", "BonusDay_3_Complete"}},
        {"games by difficulty",
         [] {
             using Stats = TessorinApi::PlayerStatsController;
             // Again only the built key counts. The game state and the difficulty both go into it
             // by name, Complete and then Hard, so renaming either in the key would start a new
             // counter and leave the old total unread.
             PlayerPrefs::SetInt(Stats::BuildTotalGameByDifficultyPlayerPrefsKey(
                                     TessorinApi::Difficulty::Hard, Stats::GameState::Complete),
                                 1);
         },
         {"TN_STATS_TOTAL_GAMES_Complete_BY_DIFFICULTY_Hard"}},
        {"automation detector",
         [] {
             using Fraud = TessorinSDK::FraudDetectorPersistence;
             // Six setters and six keys, listed in the order of the calls, which makes a missing
             // key easy to trace to its setter.
             Fraud::SetIsBlocked(true);
             Fraud::SetBlockedTime(Engine::Clock::Current().UtcNow());
             Fraud::SetBlocksCount(1);
             Fraud::SetFraudCaseId("case");
             Fraud::SetIsPopupPending(true);
             Fraud::SetAccumulatedNoMotionTime(2.0f);
         },
         {"isClBlock", "ClBlockDT", "ClBCounter", "FraudCaseId", "PopupPending", "AccumNoMotionTime"}},
        {"ad counters",
         [] {
             // Counting one show must leave four keys, "c__show" and three more that begin with
             // it. With two arguments the first goes between the "c__" prefix and the event, so
             // "unit" and "click" give "c__unit_click". For these two only the main key is
             // checked.
             TessorinSDK::Ads::AdsCounters counters;
             counters.Get(TessorinSDK::Ads::AdsCounters::KEY_SHOW).Add();
             counters.Get("unit", "click").Add();
             counters.Get(TessorinSDK::InterNames::EARLY, "show").Add();
         },
         {"c__show", "c__show_d", "c__show_st", "c__showd_id", "c__unit_click", "c__ad_EARLY_show"}},
    };
    // All rows run within one test and share the fixture's Application, so the trace label is what
    // tells which row a missing key belongs to.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Must stay ahead of the write. Placed after it, Close would come between the write and
        // the lookup of its keys.
        PlayerPrefs::Close();
        row.write();
        // Presence is all that is checked, so a right key holding a wrong value passes here.
        for (const char* key : row.stored)
            EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    }
}

} // namespace
