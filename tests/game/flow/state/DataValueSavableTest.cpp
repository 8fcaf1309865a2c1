/*
 * Pins down how typed values over PlayerPrefs are cached, announced and stored. SetValue changes
 * the cache and tells listeners, Save copies the value into PlayerPrefs, and the first read loads
 * it back. Keys join a type prefix and the given name, so the tests also read the store directly
 * to check the exact strings.
 */
#include "flow/state/DataValueSavable.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/PlayerPrefs.h"
#include "engine/EngineTesting.h"

using namespace Infrastructure;
using Engine::PlayerPrefs;

namespace {

using DataValueSavableTest = EngineTesting::EngineTest;

TEST_F(DataValueSavableTest, StoredKeysCarryTheTypePrefix) {
    IntDataValueSavable coins("Coin");
    BoolDataValueSavable health("Health");
    FloatDataValueSavable volume("Volume");
    StringDataValueSavable name("Name");
    coins.SetValue(5);
    health.SetValue(true);
    volume.SetValue(0.25f);
    name.SetValue("bob");
    coins.Save();
    health.Save();
    volume.Save();
    name.Save();

    // The fallbacks of -1 and "?" differ from the saved values, so a wrong key cannot pass
    // unnoticed.
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Coin", -1), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("BoolDataValue Health", -1), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FloatDataValue Volume", -1), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("StringDataValue Name", "?"), "bob");
}

TEST_F(DataValueSavableTest, FirstReadLoadsAndReplacesAValueSetBefore) {
    PlayerPrefs::SetInt("IntDataValue Coin", 9);
    IntDataValueSavable coins("Coin");
    std::vector<int> heard;
    coins.OnChangeValue.Add([&](int v) { heard.push_back(v); });

    // Setting does not count as loading. The 3 is announced, but the first read then fetches 9
    // from the store and announces that too, so a value set before any read and not saved is lost.
    coins.SetValue(3);
    EXPECT_FALSE(coins.IsLoaded());
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Coin"), 9) << "a set stores nothing";
    EXPECT_EQ(coins.Value(), 9);
    EXPECT_EQ(heard, (std::vector<int>{3, 9})) << "the load goes through the setter";

    coins.SetValue(4);
    EXPECT_EQ(coins.Value(), 4) << "once loaded, reads return the cache";
}

TEST_F(DataValueSavableTest, ASetAnnouncesEvenAnUnchangedValue) {
    BoolDataValueSavable flag("Health");
    int heard = 0;
    flag.OnChangeValue.Add([&](bool) { ++heard; });
    // The flag is set to false twice and both calls notify; the setter does not compare old and
    // new.
    flag.SetValue(false);
    flag.SetValue(false);
    EXPECT_EQ(heard, 2);
}

TEST_F(DataValueSavableTest, BoolReadsTrueOnlyForOneAndAbsentKeysReadDefaults) {
    // The stored number is compared with 1, so 2 reads as false although it is not zero.
    PlayerPrefs::SetInt("BoolDataValue A", 2);
    PlayerPrefs::SetInt("BoolDataValue B", 1);
    BoolDataValueSavable a("A"), b("B"), absent("C");
    IntDataValueSavable count("None");
    StringDataValueSavable text("None");
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_FALSE(absent.Value());
    EXPECT_EQ(count.Value(), 0);
    EXPECT_EQ(text.Value(), "");
}

TEST_F(DataValueSavableTest, DeleteRemovesTheKeyAndTheNextReadLoadsAgain) {
    IntDataValueSavable coins("Coin");
    coins.SetValue(5);
    coins.Save();
    EXPECT_TRUE(coins.HasSaving());

    coins.Delete();
    EXPECT_FALSE(coins.HasSaving());
    EXPECT_FALSE(PlayerPrefs::HasKey("IntDataValue Coin"));
    // The cached 5 is dropped as well: the read goes back to the store, finds no key and gives 0.
    EXPECT_EQ(coins.Value(), 0);
}

TEST_F(DataValueSavableTest, SaveDoesNotFlushTheStore) {
    // The process id keeps test runs in parallel from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("savable_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::ApplicationOptions options;
    options.dataDir = dir;
    Restart(options);

    IntDataValueSavable coins("Coin");
    coins.SetValue(5);
    coins.Save();
    // Opening the file again discards changes held in memory, so the key is missing unless Save
    // had written it to disk.
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
    EXPECT_FALSE(PlayerPrefs::HasKey("IntDataValue Coin"));

    // The application goes first, so it no longer uses the directory when that is removed.
    app.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(DataValueSavableTest, Vector2IntUsesTwoKeysAndNeedsBoth) {
    Vector2IntDataValueSavable cell("Cell");
    cell.SetValue({3, -4});
    cell.Save();
    EXPECT_EQ(PlayerPrefs::GetInt("Vector2IntXDataValue Cell"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Vector2IntYDataValue Cell"), -4);
    EXPECT_TRUE(cell.HasSaving());

    // A second object has its own empty cache, so this value can come only from the store.
    Vector2IntDataValueSavable other("Cell");
    EXPECT_EQ(other.Value(), (Vector2Int{3, -4}));

    PlayerPrefs::DeleteKey("Vector2IntYDataValue Cell");
    EXPECT_FALSE(cell.HasSaving());
    // Delete clears the X key even though HasSaving is already false with Y gone.
    cell.Delete();
    EXPECT_FALSE(PlayerPrefs::HasKey("Vector2IntXDataValue Cell"));
}

} // namespace
