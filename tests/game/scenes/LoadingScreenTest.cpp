// The preloader's label and its quality choice, and level blocks in the game scene.
#include <gtest/gtest.h>

#include "SceneTesting.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/loading/LoadingScreen.h"
#include "puzzle/level/LevelTimer.h"

namespace {

using namespace SceneTesting;
using Infrastructure::LoadingLogic::LoadingScreen;

// Three things are tested here: the quality level picked from the device's memory, the markup that
// makes the loading label wave, and level blocks, where several levels play as stages of one. The
// first two need no booted game, as they call the loading screen directly. The block tests boot to
// the menu, change the remote config defaults and only then enter a level, so that the level is
// loaded with the block settings.
TEST(LoadingScreenQualityTest, OnlyMoreThanTheLowEndMemoryGetsTheHigherLevel) {
    // 4096 and 4097 sit on either side of the limit: exactly 4096 still gets the low level. A
    // reported 0 does too.
    const std::pair<int, int> cases[] = {{0, 0}, {2048, 0}, {4096, 0}, {4097, 1}, {16384, 1}};
    for (auto [megabytes, level] : cases)
        EXPECT_EQ(LoadingScreen::QualityLevelFor(megabytes), level) << megabytes;
}

class LoadingScreenTest : public SceneTest {};

TEST_F(LoadingScreenTest, TheLabelsLettersRestOnTheBaselineOrHopAsAWave) {
    auto* screen = Engine::GameObject::Create("Label")->AddComponent<LoadingScreen>();
    screen->_waveHeight = 2;
    EXPECT_EQ(screen->WaveText("", 1.0f), "");
    // At time 0 the first letter's phase is 0 and the later ones' negative: all at rest.
    EXPECT_EQ(screen->WaveText("ab", 0), "<voffset=0.000units>a</voffset><voffset=0.000units>b</voffset>");
    // A quarter turn later the first letter is at the top of its hop (2 × sin(π/2)).
    EXPECT_EQ(screen->WaveText("a", 1.5707964f), "<voffset=2.000units>a</voffset>");
}

class LevelBlockTest : public SceneTest {
protected:
    // Blocks of two from the first level on.
    void UseBlocksOfTwo() {
        // Edits the shared defaults in place, so call it after the boot and before the level
        // loads. Levels 1 and 2 then form the first block.
        auto& table = *Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig::Defaults;
        table["level_block_start"] = 1;
        table["levels_in_block"] = 2;
    }
};

TEST_F(LevelBlockTest, ARetriedTimeOutIsReportedOnceAlsoWhenTheNextStageLoads) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    UseBlocksOfTwo();
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    // Drops the first start, so the list below begins with the time-out.
    record.clear();
    LoadedLevel()->GetLevelTimer()->SetMaxTime(0.05f);
    ASSERT_TRUE(StepUntil([] { return SceneUI()->LosingWindow()->IsShown(); }, 60));
    SceneUI()->LosingWindow()->ExitButton()->ClickButton();
    ASSERT_TRUE(StepUntil([] { return LoadedLevel() && !LoadedLevel()->LevelLost(); }, 30));
    Step(2);
    ASSERT_TRUE(TapToPlay());
    // Taken after the retry, so the wait below sees the next stage and not the retried one.
    const int64_t stage = LoadedLevel()->GetInstanceID();
    LoadedLevel()->CompleteLevel();
    ASSERT_TRUE(StepUntil([&] { return LoadedLevel() && LoadedLevel()->GetInstanceID() != stage; }, 200));
    Step(2);
    // An exact list: a time-out reported again when the next stage loads would add a second
    // "failed 1".
    EXPECT_EQ(Reports(record), (Record{"failed 1", "start 1", "start 2"}));
}

TEST_F(LevelBlockTest, AStageGoesStraightToTheNextAndTheBlocksEndPaysForAllItsLevels) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    // Blocks of two from the first level on, paid in coins.
    auto& table = *Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig::Defaults;
    table["level_block_start"] = 1;
    table["levels_in_block"] = 2;
    // This value selects TicketsAndCoins, which the wait below confirms. It must be set before the
    // economy starts and reads it.
    table["economy_model"] = 3;
    auto economy = std::make_shared<Infrastructure::EconomyManager>(Gameplay::BoosterPriceMap{});
    economy->StartAsync();
    ASSERT_TRUE(StepUntil(
        [] {
            return Infrastructure::EconomyManager::EconomyModel() ==
                   Infrastructure::EconomyModel::TicketsAndCoins;
        },
        60));
    // The reward for a single level, read once the model is in force.
    const int reward = Infrastructure::EconomyManager::LevelCompletionReward();

    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    record.clear();
    const int64_t stage = LoadedLevel()->GetInstanceID();
    LoadedLevel()->CompleteLevel();
    ASSERT_TRUE(StepUntil([&] { return LoadedLevel() && LoadedLevel()->GetInstanceID() != stage; }, 200));
    Step(2);
    EXPECT_FALSE(SceneUI()->VictoryWindow()->IsShown()) << "no victory between stages";
    EXPECT_EQ(Reports(record), (Record{"start 2"})) << "a stage reports only the next start";
    // Finishing a stage does not raise the player's level; only the block's end does.
    EXPECT_EQ(Infrastructure::Statistics::PlayerLevel(), 1);

    ASSERT_TRUE(TapToPlay());
    record.clear();
    // This win ends the block and pays for both stages at once: a reward of 10 would give one line
    // of 20.
    ASSERT_TRUE(WinLevel());
    EXPECT_NE(std::find(record.begin(), record.end(),
                        "add Coin " + std::to_string(reward * 2) + " OnLevelCompleted"),
              record.end());
    EXPECT_EQ(Infrastructure::Statistics::PlayerLevel(), 2);
}

} // namespace
