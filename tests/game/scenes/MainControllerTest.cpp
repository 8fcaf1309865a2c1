// A level's life in the game scene: loaded over the menu, won, lost, left, and carried on
// after a restart of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "SceneTesting.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/economy/EconomyManager.h"
#include "flow/menu/ScreenStatus.h"
#include "puzzle/level/LevelTimer.h"

namespace {

using namespace SceneTesting;
using Gameplay::ResourceType;
using Infrastructure::GameScenes;

// The game time of an interstitial request, from its record line; -1 when there is none.
float InterstitialTime(const Record& record) {
    // The prefix must stand at the very start of a line, and the rest is parsed as a float, so
    // "interstitial standard at 12.5" gives 12.5. The first match wins, which is why the tests
    // clear the record before the stretch they measure.
    const std::string prefix = "interstitial standard at ";
    for (const auto& line : record)
        if (line.rfind(prefix, 0) == 0) return std::stof(line.substr(prefix.size()));
    return -1;
}

// The helpers share the fixture's record and the loaded scene, so their order counts: StartPlaying
// first, then UseEconomyModel or TimeOut. The helpers with ASSERT lines must return void, and a
// failure there leaves the helper alone, not the test that called it.
class MainControllerTest : public SceneTest {
protected:
    // The example board, played again and again, with the SDK's fakes.
    void StartPlaying() {
        // The level is fixed before the boot, so it is already in force when the play button loads
        // a level.
        Infrastructure::GameScenes::onlyLevel = "example_two_moves";
        MakeSdk();
        ASSERT_TRUE(BootToMenu());
        ASSERT_TRUE(PlayToLevel());
        ASSERT_TRUE(TapToPlay());
    }
    // The configuration table's "economy_model" (a flag's exponent + 1), read again.
    void UseEconomyModel(int configValue, Infrastructure::EconomyModel model) {
        (*Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig::Defaults)["economy_model"] = configValue;
        // The table entry is changed before the new manager starts, since the model is taken up
        // during StartAsync. The wait is needed because the start may finish some frames later.
        economy = std::make_shared<Infrastructure::EconomyManager>(Gameplay::BoosterPriceMap{});
        economy->StartAsync();
        ASSERT_TRUE(StepUntil([&] { return Infrastructure::EconomyManager::EconomyModel() == model; }, 60));
    }
    // Needs a level that has been tapped to play. The limit drops to 0.05 s, so the timer runs out
    // almost at once, and false comes back if the losing window stays away.
    bool TimeOut() {
        LoadedLevel()->GetLevelTimer()->SetMaxTime(0.05f);
        return StepUntil([] { return SceneUI()->LosingWindow()->IsShown(); }, 60);
    }
    // Held by the fixture so that the manager outlives UseEconomyModel, which would otherwise drop
    // it on return.
    std::shared_ptr<Infrastructure::EconomyManager> economy;
};

// Compares the whole record, so a missing, extra or swapped step fails, not only a wrong amount.
TEST_F(MainControllerTest, AWinRunsTheCompletionStepsInOrder) {
    using Infrastructure::EconomyModel;
    struct Case {
        int configValue;
        EconomyModel model;
        bool paysCoins;
    };
    for (const Case c :
         {Case{1, EconomyModel::OnlyTickets, false}, Case{3, EconomyModel::TicketsAndCoins, true},
          Case{2, EconomyModel::OnlyCoins, true}}) {
        SCOPED_TRACE(c.configValue);
        // Starts each round from a fresh install, so every case wins level 1 and earlier stars or
        // coins don't count.
        Restart(true);
        StartPlaying();
        UseEconomyModel(c.configValue, c.model);
        const int coinReward = Infrastructure::EconomyManager::LevelCompletionReward();
        // A zero reward would make the paying cases prove nothing about the coins.
        ASSERT_GT(coinReward, 0);
        // Dropped only now, because booting and starting the level write lines of their own.
        record.clear();
        ASSERT_TRUE(WinLevel());

        // The coin line belongs between the stars and the score. Model 1 therefore expects six
        // lines, and models 2 and 3 expect seven.
        Record expected = {"add Star 1 OnLevelCompleted", "add WeeklyStar 1 OnLevelCompleted"};
        if (c.paysCoins) expected.push_back("add Coin " + std::to_string(coinReward) + " OnLevelCompleted");
        expected.insert(expected.end(), {"score unset amount 1 milestone 1", "complete 1", "audio 1",
                                         "rate us counted after 1.000000"});
        EXPECT_EQ(record, expected);
        EXPECT_FALSE(SceneUI()->GameWindow()->IsShown());
        EXPECT_EQ(Infrastructure::ScreenStatus::CurrentScreen(), Infrastructure::ScreenType::WinScreen);
        // The player's level counts from 1 and the level index from 0, so a first win leaves them
        // at 2 and 1.
        EXPECT_EQ(Infrastructure::Statistics::PlayerLevel(), 2);
        EXPECT_EQ(Infrastructure::Statistics::CurrentLevelIndex(), 1);
    }
}

// The victory window promises only the coins the win pays: none under the tickets-only economy.
TEST_F(MainControllerTest, TheVictoryWindowShowsTheLevelsCoinsOnlyWhenTheEconomyPaysThem) {
    using Infrastructure::EconomyModel;
    for (const auto& [configValue, model, shows] :
         {std::tuple{1, EconomyModel::OnlyTickets, false}, std::tuple{2, EconomyModel::OnlyCoins, true},
          std::tuple{3, EconomyModel::TicketsAndCoins, true}}) {
        SCOPED_TRACE(configValue);
        Restart(true);
        Infrastructure::GameScenes::onlyLevel = "example_two_moves";
        MakeSdk();
        ASSERT_TRUE(BootToMenu());
        // StartPlaying isn't used here: the model has to be chosen between the menu and the level,
        // so that the game scene loads with it already in force.
        UseEconomyModel(configValue, model);
        ASSERT_TRUE(PlayToLevel());
        ASSERT_TRUE(TapToPlay());
        ASSERT_TRUE(WinLevel());
        Engine::Transform* victory = SceneUI()->VictoryWindow()->GetTransform();
        Engine::Transform* number = victory->Find("CoinBlock/CoinReward/CoinRewardNumber");
        Engine::Transform* caption = victory->Find("CoinBlock/CoinCaption");
        // Both objects must be found even when they are hidden. A renamed or moved child then
        // fails here and can't pass for a hidden one.
        ASSERT_NE(number, nullptr);
        ASSERT_NE(caption, nullptr);
        // Checked through the hierarchy, so it doesn't matter whether the number itself or a block
        // above it is switched off.
        EXPECT_EQ(number->GetGameObject()->ActiveInHierarchy(), shows);
        EXPECT_EQ(caption->GetGameObject()->ActiveInHierarchy(), shows);
        if (shows) {
            EXPECT_EQ(number->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText(),
                      "+" + std::to_string(Infrastructure::EconomyManager::LevelCompletionReward()));
        }
    }
}

TEST_F(MainControllerTest, ContinuingAsksForAStandardInterstitialASecondLaterEvenAfterTheSceneIsGone) {
    StartPlaying();
    ASSERT_TRUE(WinLevel());
    record.clear();
    // Taken before the press, as the second is counted from there and not from the next level's
    // appearance.
    const float continuedAt = Engine::Time::GameTime();
    Continue();
    ASSERT_TRUE(StepUntil([] { return LoadedLevel() && SceneUI()->GameWindow()->IsShown(); }, 30))
        << "the next level comes at once";
    EXPECT_EQ(Controller()->CurrentLevelNumber(), 2);
    EXPECT_EQ(Reports(record), (Record{"start 2"}));

    // The player leaves for the menu before the second is up: the request still comes.
    Popup<UI::Popups::BackToMenuPopup>()->BackToMenuButton()->ClickButton();
    ASSERT_TRUE(StepUntil([] { return !GameSceneLoaded(); }, 10));
    // Proves that the scene was gone before the request fell due. Without this bound a slow exit
    // could let the request come while the scene was still loaded.
    EXPECT_LT(Engine::Time::GameTime() - continuedAt, 0.9f);
    EXPECT_LT(InterstitialTime(record), 0) << "not before the second is up";
    ASSERT_TRUE(StepUntil([&] { return InterstitialTime(record) >= 0; }, 120));
    // The request can only fire on a frame, so it may miss the exact second; one and a half frames
    // are allowed either way.
    EXPECT_NEAR(InterstitialTime(record) - continuedAt, 1.0f, 1.5f * kFrame);
}

TEST_F(MainControllerTest, LeavingALoadedLevelForTheMenuCostsALifeAndWinningFirstMakesItFree) {
    for (bool winFirst : {false, true}) {
        SCOPED_TRACE(winFirst ? "won, then left" : "left unfinished");
        Restart(true);
        ASSERT_TRUE(BootToMenu());
        // Counted at the menu, before the level loads. A fresh install has 5 lives, so leaving
        // unfinished must end at 4 and leaving after a win at 5.
        const int lives = Count(ResourceType::Health);
        ASSERT_TRUE(PlayToLevel());
        ASSERT_TRUE(TapToPlay());
        if (winFirst) {
            ASSERT_TRUE(WinLevel());
        }
        record.clear();

        // The game window's menu button asks the back-to-menu popup, whose button leaves.
        if (!winFirst) {
            SceneUI()->GameWindow()->MenuButton()->ClickButton();
            EXPECT_EQ(ShownPopups(), std::vector<std::string>{"BackToMenuPopup"});
        }
        Popup<UI::Popups::BackToMenuPopup>()->BackToMenuButton()->ClickButton();
        ASSERT_TRUE(
            StepUntil([] { return !GameSceneLoaded() && Menu()->GetGameObject()->ActiveInHierarchy(); }));
        // Gives a late charge a few frames to show up before the lives are counted.
        Step(3);
        EXPECT_EQ(Count(ResourceType::Health), winFirst ? lives : lives - 1);
        // The record is checked as well as the count, so the life must have gone for leaving the
        // level and for no other reason.
        const bool charged =
            std::find(record.begin(), record.end(), "substract Health 1 LevelExitCheck") != record.end();
        EXPECT_EQ(charged, !winFirst);
        EXPECT_EQ(Infrastructure::ScreenStatus::CurrentScreen(), Infrastructure::ScreenType::MainMenu);
    }
}

TEST_F(MainControllerTest, TheStoredLevelSurvivesARestartOfTheProgram) {
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    for (int won = 0; won < 2; ++won) {
        ASSERT_TRUE(TapToPlay());
        ASSERT_TRUE(WinLevel());
        Continue();
        // Waiting for a loaded level alone could be met by the one just won, so the number is
        // awaited too: 2 after the first win, 3 after the second.
        ASSERT_TRUE(
            StepUntil([&] { return LoadedLevel() && Controller()->CurrentLevelNumber() == won + 2; }, 30));
    }
    EXPECT_EQ(LoadedLevel()->LevelId(), "level_03");
    EXPECT_EQ(Infrastructure::Statistics::CurrentLevelIndex(), 2);

    // Without the argument the stored state is kept, unlike Restart(true), so the label and the
    // level below can only come from storage.
    Restart();
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(Menu()->_menuGUI->LevelNumber()->GetText(), "Level 3");
    ASSERT_TRUE(PlayToLevel());
    EXPECT_EQ(Controller()->CurrentLevelNumber(), 3);
    EXPECT_EQ(LoadedLevel()->LevelId(), "level_03");
}

// Both cases lose on time first and then win level 1. They differ in whether the loss is settled
// by a retry, which reports it, or undone by bought time.
TEST_F(MainControllerTest, ATimeOutIsReportedOnceAtTheRetryAndNotAtAllOnceTimeWasBoughtAndTheLevelWon) {
    struct Case {
        const char* name;
        bool buyTime;
        Record reports;
    };
    const Case cases[] = {
        {"restarted from the losing window", false, {"failed 1", "start 1", "complete 1", "start 2"}},
        {"time bought, then won", true, {"complete 1", "start 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        StartPlaying();
        record.clear();
        ASSERT_TRUE(TimeOut());
        EXPECT_EQ(Reports(record), Record{}) << "nothing at the loss itself";
        if (c.buyTime) {
            // The time is added before the level resumes, so it doesn't resume on a timer that has
            // run out.
            LoadedLevel()->GetLevelTimer()->AddTime(30);
            LoadedLevel()->RestartLevelByAdditionalTime();
        } else {
            SceneUI()->LosingWindow()->ExitButton()->ClickButton();
            // The lost level may still be there for a while after the click, so the wait ends only
            // at a level that isn't lost. That one needs its own tap, while bought time carries on
            // the level already tapped.
            ASSERT_TRUE(StepUntil([] { return LoadedLevel() && !LoadedLevel()->LevelLost(); }, 30));
            ASSERT_TRUE(TapToPlay());
        }
        ASSERT_TRUE(WinLevel());
        Continue();
        ASSERT_TRUE(StepUntil([] { return LoadedLevel() && Controller()->CurrentLevelNumber() == 2; }, 30));
        Step(2);
        EXPECT_EQ(Reports(record), c.reports);
    }
}

TEST_F(MainControllerTest, ALevelThatDoesNotLoadTakesThePlayerBackToTheMenuUncovered) {
    Infrastructure::GameScenes::onlyLevel = "no_such_level";
    ASSERT_TRUE(BootToMenu());
    PressPlay();
    // Makes sure the game scene really came up. Otherwise the way back to the menu could be
    // confused with never having left it.
    ASSERT_TRUE(StepUntil([] { return Controller() != nullptr; }, 10));
    ASSERT_TRUE(
        StepUntil([] { return !GameSceneLoaded() && Menu()->GetGameObject()->ActiveInHierarchy(); }, 30));
    Step(30);
    EXPECT_EQ(Infrastructure::LoadingScreenController::Instance()->loadingCanvas->sortingOrder,
              Infrastructure::LoadingScreenController::BehindOrder)
        << "the cover is behind the menu again";
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "the level did not load"));
}

TEST_F(MainControllerTest, ARestartBeforeTheTapIsIgnoredAndAfterItCostsALife) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    const int lives = Count(ResourceType::Health);
    // The id is kept and not the pointer, because the restart replaces the level object and the
    // old one must not be touched afterwards.
    const int64_t first = LoadedLevel()->GetInstanceID();
    record.clear();
    SceneUI()->OnRestartInGameClicked.Invoke();
    // Time for a wrongly accepted restart to swap the level or write to the record.
    Step(2);
    EXPECT_EQ(LoadedLevel()->GetInstanceID(), first);
    EXPECT_EQ(record, Record{});

    ASSERT_TRUE(TapToPlay());
    const float restartedAt = Engine::Time::GameTime();
    SceneUI()->OnRestartInGameClicked.Invoke();
    ASSERT_TRUE(StepUntil([&] { return LoadedLevel() && LoadedLevel()->GetInstanceID() != first; }, 30));
    Step(2);
    EXPECT_EQ(Count(ResourceType::Health), lives - 1);
    // The restart closes the running attempt as failed before the same level starts again, so the
    // number stays 1 in both lines.
    EXPECT_EQ(Reports(record), (Record{"failed 1", "start 1"}));
    ASSERT_TRUE(StepUntil([&] { return InterstitialTime(record) >= 0; }, 120));
    EXPECT_NEAR(InterstitialTime(record) - restartedAt, 1.0f, 1.5f * kFrame);
}

} // namespace
