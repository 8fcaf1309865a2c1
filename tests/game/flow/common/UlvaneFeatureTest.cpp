// The publisher feature's stored player identity, and the scene's named layers and tags.
#include "flow/common/UlvaneFeature.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/PlayerPrefs.h"
#include "flow/common/LayersAndTags.h"

namespace {

using Engine::PlayerPrefs;
using Game::UlvaneFeature::UlvaneFeatureParameters;

// Gives each test a running application, an empty identity cache and an opened preference store.
// The cache lives in statics, so without ResetStatics a value read in one test would answer in the
// next.
class UlvaneFeatureTest : public ::testing::Test {
protected:
    UlvaneFeatureTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        UlvaneFeatureParameters::ResetStatics();
        PlayerPrefs::Open("");
    }
    ~UlvaneFeatureTest() override {
        PlayerPrefs::Close();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    std::unique_ptr<Engine::Application> app;
};

// A stored id above zero is kept after the first read; zero, a negative or a missing one is
// returned but not kept. With -3 stored, both reads give -3, and once the store holds 7 the next
// read gives 7. With 5 stored, the answer stays 5.
TEST_F(UlvaneFeatureTest, TheIconIdIsCachedOnlyAboveZeroAndOtherwiseReadAgainEachCall) {
    struct Case {
        const char* name;
        bool stored;
        int value;
        int first;      // the first answer
        int afterWrite; // after the store changes under it to 7
    };
    const Case cases[] = {
        {"nothing stored", false, 0, 0, 7},
        {"0 stored", true, 0, 0, 7},
        {"below 0 stored", true, -3, -3, 7},
        {"5 stored", true, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the cache and the store are emptied, since either could carry the previous case's
        // id into this one.
        UlvaneFeatureParameters::ResetStatics();
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("userIconId", c.value);
        EXPECT_EQ(UlvaneFeatureParameters::UserIconId(), c.first);
        EXPECT_EQ(UlvaneFeatureParameters::UserIconId(), c.first);
        // Writes to the store directly, going round UserIconId, so the cache is not told of the
        // change.
        PlayerPrefs::SetInt("userIconId", 7);
        EXPECT_EQ(UlvaneFeatureParameters::UserIconId(), c.afterWrite);
    }
}

TEST_F(UlvaneFeatureTest, TheIdentityReadsItsDefaultsAndEachWriteIsSavedAtOnce) {
    EXPECT_EQ(UlvaneFeatureParameters::UserId(), "");
    EXPECT_EQ(UlvaneFeatureParameters::UserName(), "user_123");
    EXPECT_FALSE(PlayerPrefs::HasKey("userName")) << "the default is not stored";

    // Each write on its own, then the program ends without another save: the next run reads it.
    const auto file =
        std::filesystem::temp_directory_path() / ("ulvane-" + std::to_string(getpid()) + ".sqlite3");
    // Clears a file that an earlier run with the same process id may have left, which would make
    // HasKey true before the write.
    std::filesystem::remove(file);
    // Called with an argument, these functions write; called without one, they read.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"userId", [] { UlvaneFeatureParameters::UserId("u-42"); }},
        {"userName", [] { UlvaneFeatureParameters::UserName("Ann"); }},
        {"userIconId", [] { UlvaneFeatureParameters::UserIconId(3); }},
    };
    for (const auto& [key, write] : writes) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(PlayerPrefs::Open(file));
        write();
        PlayerPrefs::Close();
        // Empties the cache as a new run would, so that later reads have to come from the file.
        UlvaneFeatureParameters::ResetStatics();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        // Asks the store itself, so a value that reached only the cache would fail. The file is
        // shared by the three rounds, so each checks just the key it wrote.
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        PlayerPrefs::Close();
    }
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // The cache was last emptied in the final round, so these three values come from the file.
    EXPECT_EQ(UlvaneFeatureParameters::UserId(), "u-42");
    EXPECT_EQ(UlvaneFeatureParameters::UserName(), "Ann");
    EXPECT_EQ(UlvaneFeatureParameters::UserIconId(), 3);
    // Written, the cache answers without the store.
    UlvaneFeatureParameters::UserName("Bo");
    // Changes the store behind the cache: "Bo" must still be the answer, not "Cy".
    PlayerPrefs::SetString("userName", "Cy");
    EXPECT_EQ(UlvaneFeatureParameters::UserName(), "Bo");
    PlayerPrefs::Close();
    std::filesystem::remove(file);
}

TEST(LayersAndTagsTest, TheNamesAndNumbersAreTheScenesOwn) {
    using namespace Game::Scripts::Utils;
    // Pairing each name with its number lets one comparison catch a layer whose name and number
    // have drifted apart.
    const std::pair<std::string, int> layers[] = {{Layers::Default, LayersIds::Default},
                                                  {Layers::TransparentFX, LayersIds::TransparentFX},
                                                  {Layers::IgnoreRaycast, LayersIds::IgnoreRaycast},
                                                  {Layers::Water, LayersIds::Water},
                                                  {Layers::UI, LayersIds::UI}};
    // The numbers skip 3, so a layer's place in this array is not its number: "Water" is at index
    // 3 but is layer 4.
    const std::pair<std::string, int> expected[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    for (size_t i = 0; i < std::size(layers); ++i)
        EXPECT_EQ(layers[i], expected[i]);
    // Held as std::string so that the comparison is by content and not by pointer.
    const std::string tags[] = {Tags::Untagged,   Tags::Respawn, Tags::Finish,        Tags::EditorOnly,
                                Tags::MainCamera, Tags::Player,  Tags::GameController};
    const std::string names[] = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                 "MainCamera", "Player",  "GameController"};
    for (size_t i = 0; i < std::size(tags); ++i)
        EXPECT_EQ(tags[i], names[i]);
    // Identity values are stored under these keys. Changing one would leave the values already
    // saved on a device unread, so their spelling is fixed here.
    EXPECT_EQ(std::string(Game::UlvaneFeature::UlvaneFeatureConstants::USER_ID_KEY), "userId");
    EXPECT_EQ(std::string(Game::UlvaneFeature::UlvaneFeatureConstants::USER_NAME_KEY), "userName");
    EXPECT_EQ(std::string(Game::UlvaneFeature::UlvaneFeatureConstants::USER_ICON_KEY), "userIconId");
}

} // namespace
