/*
 * Covers the local configuration table and the play time counters. The config component fills a
 * static table in its first frame and empties it when destroyed; readers go through typed getters
 * that return their fallback while a key is absent, and coroutines can wait until the values are
 * in. The play time component adds up frame time and, at each whole minute, raises every counter
 * it knows in the player preferences. Time passes only through Step, so the number and length of
 * the steps decide what has happened at each check.
 */
#include "flow/config/MyFirebaseRemoteConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "engine/EngineTesting.h"
#include "flow/config/PlayTime.h"
#include "flow/state/GameConfigTable.h"
#include "kit/core/Coroutines.h"

using Infrastructure::GameConfigTable;
using namespace Tindalwick::Scripts::MyAnalytics;

namespace {

class MyFirebaseRemoteConfigTest : public EngineTesting::EngineTest {};

// Sets the flag once the wait is over. The coroutine keeps the pointer across frames, so the bool
// must outlive it.
Engine::Routine Waiting(bool* done) {
    co_yield MyFirebaseRemoteConfig::WaitUntilFirebaseRemoteConfigInitialized();
    *done = true;
}

TEST_F(MyFirebaseRemoteConfigTest, TheTableHoldsTheLocalValuesFromTheComponentsFirstFrameUntilItGoes) {
    bool done = false;
    // The wait begins before the component exists, so it has to cope with a table that is filled
    // later.
    Coroutines::StartCoroutine(Waiting(&done));
    auto* object = Engine::GameObject::Create("config");
    object->AddComponent<MyFirebaseRemoteConfig>();
    EXPECT_EQ(GameConfigTable::GetInt("levels_in_block", -1), -1) << "readers get their fallback before";
    EXPECT_FALSE(MyFirebaseRemoteConfig::DefaultValuesInstantiate);

    // Eight frames make 0.16 seconds: enough for the component's first frame and for the waiting
    // coroutine's next check, a tenth of a second later.
    for (int i = 0; i < 8; ++i)
        app->Step(0.02f);

    EXPECT_TRUE(done);
    EXPECT_TRUE(MyFirebaseRemoteConfig::DefaultValuesInstantiate);
    // Each fallback differs from the expected value, such as -1 against 0 or true against false,
    // so an absent key can't pass for a stored one.
    EXPECT_EQ(GameConfigTable::GetInt("level_block_start", -1), 0);
    EXPECT_EQ(GameConfigTable::GetInt("levels_in_block", -1), 3);
    EXPECT_EQ(GameConfigTable::GetBool("exit_after_block", true), false);
    EXPECT_EQ(GameConfigTable::GetInt("restart_mode", -1), 0);
    EXPECT_EQ(GameConfigTable::GetInt("economy_model", -1), 1);
    EXPECT_EQ(GameConfigTable::GetInt("reward_purchase", -1), 100);
    // The JSON values are stored as text, so only a quoted member name is searched for instead of
    // comparing the whole string.
    EXPECT_NE(GameConfigTable::GetString("level_complition", "").value_or("").find("\"Standard\""),
              std::string::npos);
    EXPECT_NE(GameConfigTable::GetString("boosters", "").value_or("").find("\"AddHealth\""),
              std::string::npos);
    EXPECT_FALSE(GameConfigTable::Find("level_duration")) << "levels keep their own timers";
    {
        // A value of another type is an invalid cast, not the fallback.
        Engine::LogCapture log;
        // The getters run while this list is built, so the log capture has to be open before it.
        // The int and bool results are mapped to some text or an empty optional only to give all
        // rows one type.
        const std::vector<std::tuple<std::optional<std::string>, std::string>> casts = {
            {GameConfigTable::GetString("levels_in_block", "text"),
             R"([GameConfigTable] Invalid cast: "levels_in_block" holds int, not string)"},
            {GameConfigTable::GetInt("boosters", 7).has_value() ? "value" : std::optional<std::string>(),
             R"([GameConfigTable] Invalid cast: "boosters" holds string, not int)"},
            {GameConfigTable::GetBool("reward_purchase", true).has_value() ? "value"
                                                                           : std::optional<std::string>(),
             R"([GameConfigTable] Invalid cast: "reward_purchase" holds int, not bool)"},
        };
        for (const auto& [value, line] : casts) {
            // A wrong type gives an empty optional even though a fallback was passed, so callers
            // can tell a bad value from an absent one.
            EXPECT_FALSE(value.has_value()) << line;
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, line)) << line;
        }
    }

    Engine::Object::Destroy(object);
    // The destruction happens at the end of the frame; after it the table is empty and readers are
    // back on their fallbacks.
    app->Step(0.02f);
    EXPECT_FALSE(MyFirebaseRemoteConfig::Defaults);
    EXPECT_EQ(GameConfigTable::GetInt("levels_in_block", -1), -1);
}

TEST_F(MyFirebaseRemoteConfigTest, TheWaitChecksAgainEveryTenthOfASecond) {
    bool done = false;
    Coroutines::StartCoroutine(Waiting(&done));
    // Fifty frames are one second, or about ten checks, none of which may give up.
    for (int i = 0; i < 50; ++i)
        app->Step(0.02f);
    EXPECT_FALSE(done) << "no time-out";

    MyFirebaseRemoteConfig::SetRemoteConfigDefaults();
    // The table is filled between two checks, so a single frame of 0.02 seconds is not enough to
    // notice it. The six further frames, 0.12 seconds, must contain the next check.
    app->Step(0.02f);
    EXPECT_FALSE(done) << "not before the next check";
    for (int i = 0; i < 6 && !done; ++i)
        app->Step(0.02f);
    EXPECT_TRUE(done);
}

class PlayTimeTest : public EngineTesting::EngineTest {
protected:
    // The object stays inactive until the data is assigned, so the component is enabled with its
    // counter names in place. Each name is also the preferences key of its counter.
    PlayTime* MakePlayTime() {
        auto data = std::make_shared<Infrastructure::AnalyticsData>();
        data->_playTimeIds = {"play_5", "play_30"};
        auto* object = Engine::GameObject::Create("play time");
        object->SetActive(false);
        auto* playTime = object->AddComponent<PlayTime>();
        playTime->_analyticsData = data;
        object->SetActive(true);
        return playTime;
    }
    void Play(float seconds) {
        // Frames last a quarter of a second, which a float holds exactly, so the sums don't drift:
        // 1.5 seconds are 6 frames and 59 seconds are 236.
        for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5f); ++i)
            app->Step(0.25f);
    }
};

TEST_F(PlayTimeTest, EachWholeMinuteAddsSixtySecondsToEveryCounter) {
    // One counter has a stored total and the other has none, which shows both starting points: 120
    // + 60 = 180 and 0 + 60 = 60.
    Engine::PlayerPrefs::SetFloat("play_30", 120.0f);
    PlayTime* playTime = MakePlayTime();
    Play(59);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("play_5", -1), -1) << "nothing stored before a minute";
    EXPECT_EQ(PlayTime::playTime, 0.0f);

    // This brings the total to 60.5 seconds, just past the first minute.
    Play(1.5f);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("play_5", -1), 60.0f);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("play_30", -1), 180.0f) << "counts on from the stored total";
    EXPECT_EQ(playTime->CurrentTimeMap().at("play_5"), 60.0f);
    EXPECT_EQ(PlayTime::playTime, 60.0f);

    // Switched off, it counts nothing; back on, a whole minute again.
    playTime->GetGameObject()->SetActive(false);
    // These two minutes would add 120 to each counter if the inactive object still counted.
    Play(120);
    playTime->GetGameObject()->SetActive(true);
    Play(59);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("play_5", -1), 60.0f);
    Play(1.5f);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("play_5", -1), 120.0f);
}

} // namespace
