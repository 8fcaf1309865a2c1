// The losing window's ways to buy time: coins or a rewarded video put the player back on the
// same board with the extra seconds.
#include <gtest/gtest.h>

#include "SceneTesting.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/resources/RewardVideo.h"
#include "ui/buttons/TimerButtons.h"

namespace {

using namespace SceneTesting;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using UI::Buttons::CoinTimeButton;
using UI::Buttons::RewardTimeButton;

// Plays a level until its clock runs out, presses a button of the losing window and checks where
// the player ends up. Each scene test calls LoseByTime first, since Button and BackInPlay read
// windows and a level that exist only after it. Video outcomes come from a static hook, which the
// fixture clears.
class TimerButtonsTest : public SceneTest {
protected:
    // The hook is static and one test's lambda captures locals by reference. Clearing it here also
    // covers a test that an ASSERT ended early; otherwise a later call would reach dead variables.
    ~TimerButtonsTest() override { Gameplay::RewardVideo::ShowRewardHook = nullptr; }

    template <class T> static T* Button() {
        return SceneUI()->LosingWindow()->GetGameObject()->GetComponentInChildren<T>(true);
    }
    // In a level whose timer ran out, both ways of buying shown.
    bool LoseByTime() {
        // Set before booting, so that the level is already chosen when play starts.
        Infrastructure::GameScenes::onlyLevel = "example_two_moves";
        if (!BootToMenu() || !PlayToLevel() || !TapToPlay()) return false;
        for (auto* block :
             {SceneUI()->LosingWindow()->_rewardBlock.Get(), SceneUI()->LosingWindow()->_coinBlock.Get()})
            block->GetGameObject()->SetActive(true);
        // Shortens the clock instead of forcing the loss, so the level is lost through its own
        // timer within the 60 steps allowed.
        LoadedLevel()->GetLevelTimer()->SetMaxTime(0.05f);
        return StepUntil([] { return SceneUI()->LosingWindow()->IsShown(); }, 60);
    }
    // Checks windows and level state alike, because either could change without the other.
    static bool BackInPlay() {
        return !SceneUI()->LosingWindow()->IsShown() && SceneUI()->GameWindow()->IsShown() &&
               !LoadedLevel()->LevelLost() && !LoadedLevel()->GetLevelTimer()->TimeIsOut();
    }
};

TEST_F(TimerButtonsTest, TheLabelRoundsTheExtraTimeToEvenSeconds) {
    // Only halves go to the even neighbour: 30.5 gives 30, where rounding halves up would give 31,
    // and 31.5 gives 32, where truncation would give 31.
    const std::pair<float, const char*> cases[] = {
        {30, "+30 sec"}, {30.5f, "+30 sec"}, {31.5f, "+32 sec"}, {0.4f, "+0 sec"}};
    for (auto [seconds, label] : cases)
        EXPECT_EQ(UI::Buttons::AdditionalTimeLabel(seconds), label) << seconds;
}

TEST_F(TimerButtonsTest, CoinsBuyTimeOnTheSameBoardAndTooFewCoinsChangeNothing) {
    ASSERT_TRUE(LoseByTime());
    auto* button = Button<CoinTimeButton>();
    ASSERT_NE(button, nullptr);
    const int price = CoinTimeButton::Price();
    ASSERT_GT(price, 0);
    EXPECT_EQ(button->_priceText->GetText(), std::to_string(price));
    EXPECT_EQ(button->_timeText->GetText(), "+30 sec");
    // A reloaded level would be a new object with another id.
    const int64_t board = LoadedLevel()->GetInstanceID();

    // Empties the purse first, so the balance is exactly one coin short. The price must be above
    // zero for that.
    ResourceHandler::TrySubtractResource(ResourceType::Coin, Count(ResourceType::Coin));
    ResourceHandler::AddResource(ResourceType::Coin, price - 1);
    button->ClickButton();
    Step(2);
    EXPECT_TRUE(SceneUI()->LosingWindow()->IsShown()) << "too few coins";
    EXPECT_EQ(Count(ResourceType::Coin), price - 1);
    EXPECT_TRUE(LoadedLevel()->LevelLost());

    ResourceHandler::AddResource(ResourceType::Coin, 1);
    button->ClickButton();
    Step(2);
    EXPECT_EQ(Count(ResourceType::Coin), 0);
    EXPECT_TRUE(BackInPlay());
    EXPECT_EQ(LoadedLevel()->GetInstanceID(), board) << "the same board";
    EXPECT_NEAR(LoadedLevel()->GetLevelTimer()->CurrentTime(), 30, 0.1f);
    EXPECT_TRUE(logs.Contains("[CoinTimeButton] TryAddTimeCoin " + std::to_string(price)));
}

TEST_F(TimerButtonsTest, AVideoBuysTimeOnlyWhenItRewards) {
    ASSERT_TRUE(LoseByTime());
    auto* button = Button<RewardTimeButton>();
    ASSERT_NE(button, nullptr);
    std::vector<Infrastructure::RewardType> asked;
    bool rewards = false;
    // Answers at once with the current value of rewards, so flipping the flag changes the next
    // click's outcome.
    Gameplay::RewardVideo::ShowRewardHook = [&](Infrastructure::RewardType type,
                                                Gameplay::RewardVideo::Callback done) {
        asked.push_back(type);
        done(rewards);
    };
    button->ClickButton();
    Step(2);
    EXPECT_TRUE(SceneUI()->LosingWindow()->IsShown()) << "no video, no time";
    rewards = true;
    button->ClickButton();
    Step(2);
    EXPECT_TRUE(BackInPlay());
    EXPECT_EQ(asked, (std::vector<Infrastructure::RewardType>{Infrastructure::RewardType::AddTime,
                                                              Infrastructure::RewardType::AddTime}));
}

TEST_F(TimerButtonsTest, TimeBoughtAfterTheBoardWasClearedCompletesTheLevelInstead) {
    ASSERT_TRUE(LoseByTime());
    Gameplay::RewardVideo::ShowRewardHook = [](Infrastructure::RewardType,
                                               Gameplay::RewardVideo::Callback done) { done(true); };
    // The last plank fell as the time ran out.
    LoadedLevel()->CompleteLevel();
    // The same rewarded click that resumes play elsewhere must now lead to victory.
    Button<RewardTimeButton>()->ClickButton();
    ASSERT_TRUE(StepUntil([] { return SceneUI()->VictoryWindow()->IsShown(); }, 120));
}

} // namespace
