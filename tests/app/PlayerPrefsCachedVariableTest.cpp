/*
 * Checks cached wrappers over single PlayerPrefs keys: they load their key when built, answer from
 * memory afterwards, and write through and save on a change. The first fixture looks at values
 * inside one open store. The second keeps the store in a temporary directory and reopens it, so
 * that only flushed writes are still there. PlayerPrefs is process-wide, so a test must build its
 * wrappers between the Open in SetUp and the Close in TearDown.
 */
#include "kit/prefs/PlayerPrefsCachedVariable.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"

using Engine::PlayerPrefs;
using namespace FelsorSDK::Utils::Prefs;

namespace {

class PlayerPrefsCachedVariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        // A fatal failure here makes gtest skip the test body but still run TearDown, so Close and
        // the stderr switch happen either way.
        ASSERT_TRUE(PlayerPrefs::Open(""));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Engine::Debug::SetStderrEnabled(true);
    }
};

TEST_F(PlayerPrefsCachedVariableTest, BoolWritesOnlyOnAChange) {
    PlayerPrefsCachedVariableBool flag("FelsorApp.is_first_launch", true);
    EXPECT_TRUE(flag.Value());
    EXPECT_FALSE(PlayerPrefs::HasKey("FelsorApp.is_first_launch")) << "the default is not written";

    flag.Set(false);
    EXPECT_FALSE(flag.Value());
    // The fallback -9 tells a stored 0 from a missing key, which would come back as -9.
    EXPECT_EQ(PlayerPrefs::GetInt("FelsorApp.is_first_launch", -9), 0);

    // Someone else changes the key; an unchanged Set must not overwrite it.
    PlayerPrefs::SetInt("FelsorApp.is_first_launch", 5);
    // Set compares with the cached false, not with the 5 now in the store, so it sees no change.
    flag.Set(false);
    EXPECT_EQ(PlayerPrefs::GetInt("FelsorApp.is_first_launch"), 5);
    // A stored 5 would read as true, so false can only come from the cache.
    EXPECT_FALSE(flag.Value()) << "the store is read only once";

    // True differs from the cached false, so this Set does write and replaces the foreign 5 with
    // 1.
    flag.Set(true);
    EXPECT_EQ(PlayerPrefs::GetInt("FelsorApp.is_first_launch"), 1);
}

TEST_F(PlayerPrefsCachedVariableTest, BoolReadsStoredIntegersAboveZeroAsTrue) {
    // In these rows the default is the opposite of the expected result, so a wrapper that ignored
    // the stored integer and fell back to its default would fail.
    const struct {
        int stored;
        bool defaultValue;
        bool expected;
    } cases[] = {{2, false, true}, {1, false, true}, {0, true, false}, {-1, true, false}};
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("flag", c.stored);
        // A new wrapper is built for each row because an existing one would go on answering with
        // the value it first loaded.
        EXPECT_EQ(PlayerPrefsCachedVariableBool("flag", c.defaultValue).Value(), c.expected) << c.stored;
    }
}

TEST_F(PlayerPrefsCachedVariableTest, IntCounterHasNoFloor) {
    PlayerPrefsCachedVariableInt games("CoinBoosterHolder_gamesPlayed", 0);
    EXPECT_EQ(games.Inc(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBoosterHolder_gamesPlayed"), 1);
    EXPECT_EQ(games.Dec(), 0);
    EXPECT_EQ(games.Dec(), -1);
    EXPECT_EQ(games.Value(), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBoosterHolder_gamesPlayed"), -1);

    // Inc and Dec write even when the store already holds something else.
    PlayerPrefs::SetInt("CoinBoosterHolder_gamesPlayed", 40);
    // The cache holds -1, so Inc gives 0 and stores it over the 40. A result of 41 would mean that
    // Inc had read the store again.
    EXPECT_EQ(games.Inc(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBoosterHolder_gamesPlayed"), 0);
}

// Signed overflow is undefined in C++, so a plain increment of an int cannot promise this result.
// The counter has to wrap by defined means: INT32_MAX plus one gives INT32_MIN, and Dec goes back.
TEST_F(PlayerPrefsCachedVariableTest, IntCounterWrapsAtTheEndsOfTheRange) {
    PlayerPrefs::SetInt("top", INT32_MAX);
    PlayerPrefsCachedVariableInt top("top", 0);
    EXPECT_EQ(top.Inc(), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("top"), INT32_MIN);
    EXPECT_EQ(top.Dec(), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("top"), INT32_MAX);
}

TEST_F(PlayerPrefsCachedVariableTest, EachKindLoadsTheStoredValueOrItsDefault) {
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "Ada");
    EXPECT_EQ(PlayerPrefsCachedVariableInt("level", 1).Value(), 7);
    EXPECT_EQ(PlayerPrefsCachedVariableInt("absent", 3).Value(), 3);
    EXPECT_FLOAT_EQ(PlayerPrefsCachedVariableFloat("volume", 1).Value(), 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefsCachedVariableFloat("absent", 0.5f).Value(), 0.5f);
    EXPECT_EQ(PlayerPrefsCachedVariableString("name", "x").Value(), "Ada");
    EXPECT_EQ(PlayerPrefsCachedVariableString("absent", "x").Value(), "x");

    PlayerPrefsCachedVariableFloat volume("volume", 1);
    volume.Set(0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    // Named through Tessorin::Utils::Prefs, so the string wrapper has to be reachable from that
    // namespace as well as from the FelsorSDK one used above.
    Tessorin::Utils::Prefs::PlayerPrefsCachedVariableString name("name", "");
    name.Set("Grace");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Grace");
}

TEST_F(PlayerPrefsCachedVariableTest, TwoValuesOnOneKeyDoNotSeeEachOther) {
    PlayerPrefsCachedVariableString a("shared", "start");
    PlayerPrefsCachedVariableString b("shared", "start");
    a.Set("from a");
    // This is the first read of b, and it comes after the write by a. Getting "start" shows that
    // the load happens in the constructor and not on the first Value().
    EXPECT_EQ(b.Value(), "start");
    b.Set("from b");
    EXPECT_EQ(a.Value(), "from a");
    // The last writer wins in the store, while a still answers with its own cached text.
    EXPECT_EQ(PlayerPrefs::GetString("shared"), "from b");
}

// A file store shows the flush: values survive dropping the store unsaved.
class PlayerPrefsCachedVariableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        // mkdtemp overwrites the trailing X characters in place, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/cached-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
        _dir = pattern;
        ASSERT_TRUE(PlayerPrefs::Open(_dir / "prefs.db"));
    }
    void TearDown() override {
        // The store's file lies inside _dir, so the store is closed before the directory is
        // removed.
        PlayerPrefs::Close();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of TearDown.
        std::filesystem::remove_all(_dir, ec);
        Engine::Debug::SetStderrEnabled(true);
    }
    // Close must drop unsaved writes for these checks to mean anything. A failed ASSERT returns
    // from this helper alone, so the calling test would carry on.
    void ReopenUnsaved() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(_dir / "prefs.db"));
    }

    std::filesystem::path _dir;
};

TEST_F(PlayerPrefsCachedVariableFileTest, EveryWriteIsSavedAndEqualValuesSaveNothing) {
    {
        PlayerPrefsCachedVariableInt level("CoinBoosterHolder_maxLevelReached", 0);
        level.Set(4);
    }
    ReopenUnsaved();
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBoosterHolder_maxLevelReached"), 4);

    // This wrapper is still alive at the reopen below, so "Ada" cannot owe its survival to a save
    // in a destructor.
    PlayerPrefsCachedVariableString name("name", "");
    name.Set("Ada");
    PlayerPrefs::SetInt("other", 1); // unsaved; only a flush would keep it
    name.Set("Ada");
    ReopenUnsaved();
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
    EXPECT_FALSE(PlayerPrefs::HasKey("other")) << "an equal value must not flush";

    PlayerPrefsCachedVariableInt sessions("CoinBoosterHolder_SessionsPlayed", 0);
    sessions.Inc();
    PlayerPrefsCachedVariableBool flag("flag", true);
    flag.Set(false);
    PlayerPrefsCachedVariableFloat volume("volume", 1);
    volume.Set(0.5f);
    ReopenUnsaved();
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBoosterHolder_SessionsPlayed"), 1);
    // The fallback 7 would show up if the key had been lost, whereas a saved false reads as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 7), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
}

} // namespace
