// The bonus levels: from the calendar's play buttons over the menu, the day's marks, the win's
// score report, the restart offer, the ways back to the menu and the monthly reset.

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/PlayerPrefs.h"
#include "RewardTesting.h"
#include "flow/controllers/BonusLevelController.h"
#include "flow/menu/BonusLevelLoader.h"
#include "flow/menu/MainMenuSceneHelper.h"
#include "flow/rewards/OfferPopups.h"
#include "flow/state/Statistics.h"
#include "puzzle/resources/CoinRewardView.h"
#include "ui/popups/RewardOfferPopup.h"

namespace {

using namespace SceneTesting;
using Engine::PlayerPrefs;
using Gameplay::ResourceType;
using Infrastructure::BonusLevelController;
using Infrastructure::BonusLevelLoader;
using Infrastructure::GameScenes;
using Infrastructure::Statistics;

// Drives bonus levels through a calendar double whose play events the tests raise themselves, on a
// clock they set by hand. The menu finds the calendar through the Lookup hook and binds to its
// events; PlayDay then picks a day, raises the event and waits for the level, StartBonus gives the
// tap, and BackInMenu waits for the way back. Day marks live in PlayerPrefs under BonusDay keys,
// while the record collects the reports, life charges and ads that the tests compare. After a
// Restart the tests make the clock current again before the menu boots.
class FakeCalendar : public Infrastructure::ICalendarPopup {
public:
    int day = 10;
    int hides = 0;
    int SelectedDayNumber() const override { return day; }
    void Hide() override { ++hides; }
};

// Matches a whole line, not a prefix, so amount and reason must both agree.
bool Has(const Record& record, const std::string& line) {
    return std::find(record.begin(), record.end(), line) != record.end();
}

// Owns the clock and the calendar that global hooks point at, which makes the order of teardown
// matter.
class BonusLevelTest : public RewardTesting::RewardTest {
protected:
    BonusLevelTest() {
        // 10 February 2028, a leap year, at noon.
        using namespace std::chrono;
        // The date is a calendar day turned into a time point, plus twelve hours, so the day of
        // the month does not hang on when the tests run.
        clock = std::make_shared<Engine::ManualClock>(sys_days{2028y / February / 10} + hours{12});
        Engine::Clock::SetCurrent(clock);
        Infrastructure::ICalendarPopup::Lookup = [this] { return &calendar; };
    }
    // The app belongs to a base class, whose members outlive this class's own. Without the early
    // reset the menu would be torn down after the calendar it is bound to.
    ~BonusLevelTest() override {
        // The menu lets go of the calendar while it is still there.
        app.reset();
        Engine::Clock::SetCurrent(nullptr);
    }

    // The assertions need a void function, and a failed one returns from here alone.
    void ToMenu() {
        MakeRewardSdk();
        ASSERT_TRUE(BootToMenu());
        // The loader binds the calendar when the menu shows.
        ASSERT_NE(Engine::GameObject::FindObjectOfType<BonusLevelLoader>(), nullptr);
    }
    static bool BonusSceneLoaded() {
        return Engine::SceneManager::GetSceneByBuildIndex(GameScenes::Bonus).IsLoaded();
    }
    static BonusLevelController* Bonus() {
        return Engine::GameObject::FindObjectOfType<BonusLevelController>();
    }
    // Null covers three states: no controller, no level yet, and a level that is still inactive.
    // Waits can therefore poll it from the moment a load begins.
    static Gameplay::Level* BonusLevel() {
        BonusLevelController* controller = Bonus();
        Gameplay::Level* level = controller ? controller->CurrentLevel() : nullptr;
        return level && level->GetGameObject()->ActiveInHierarchy() ? level : nullptr;
    }
    // The calendar's plain play button, through to the level waiting for its tap.
    bool PlayDay(int day) {
        // The day is set before the event, so that the handler reads the new selection.
        calendar.day = day;
        calendar.OnPlayClicked.Invoke();
        return StepUntil([] { return BonusLevel() && SceneUI() && SceneUI()->GameWindow()->IsShown(); });
    }
    // No frame is stepped: the level has to start within the event itself. Without an active level
    // the result is false.
    bool StartBonus() {
        SceneUI()->OnTapToPlayClicked.Invoke();
        return BonusLevel() && BonusLevel()->LevelStarted();
    }
    // Both halves are needed, since the bonus scene may be gone before the menu's objects are
    // active again, or the other way round.
    bool BackInMenu() {
        return StepUntil([] { return !BonusSceneLoaded() && Menu()->GetGameObject()->ActiveInHierarchy(); });
    }

    // Shared with the engine's current clock, so a test can move the date with Set and hand the
    // same clock over again after a Restart.
    std::shared_ptr<Engine::ManualClock> clock;
    FakeCalendar calendar;
};

TEST_F(BonusLevelTest, AWinMarksTheDaySubmitsAmountTwoWithTheDayAndAsksForAnAdASecondLater) {
    ToMenu();
    // Taken before play and compared after the return to the menu, so a reward or charge anywhere
    // on the way would show.
    const int stars = Count(ResourceType::Star), coins = Count(ResourceType::Coin),
              lives = Count(ResourceType::Health);
    const int playerLevel = Statistics::PlayerLevel();
    ASSERT_TRUE(PlayDay(7));
    EXPECT_EQ(calendar.hides, 1);
    EXPECT_FALSE(Menu()->GetGameObject()->ActiveInHierarchy()) << "the menu is hidden under the bonus level";
    EXPECT_EQ(Statistics::CurrentBonusLevelNumber(), 7);
    // The day does not choose the level: day 7 opens bonus_01, and the win below moves the bonus
    // index to 1.
    EXPECT_EQ(BonusLevel()->LevelId(), "bonus_01");
    EXPECT_EQ(PlayerPrefs::GetInt("BonusDay_7_Started", 0), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("BonusDay_7_Complete"));

    ASSERT_TRUE(StartBonus());
    // Cleared after the start, so the exact comparison below sees just what the win adds.
    record.clear();
    BonusLevel()->CompleteLevel();
    ASSERT_TRUE(StepUntil([] { return SceneUI()->VictoryWindow()->IsShown(); }, 200));
    // Read on the frame the window is first seen, which is the moment the ad's delay is measured
    // from.
    const float wonAt = Engine::Time::GameTime();
    EXPECT_EQ(PlayerPrefs::GetInt("BonusDay_7_Complete", 0), 1);
    // The milestone is the calendar day, not a level number; no stars, coins or level events.
    EXPECT_EQ(record, (Record{"score unset amount 2 milestone 7"}));
    EXPECT_EQ(Statistics::CurrentBonusLevelIndex(), 1);
    EXPECT_EQ(Statistics::PlayerLevel(), playerLevel);
    EXPECT_EQ(
        SceneUI()->VictoryWindow()->GetGameObject()->GetComponentInChildren<Gameplay::CoinRewardView>(true),
        nullptr)
        << "the window promises no coins";

    // The record already holds the score line, so a second entry is the sign of the ad.
    ASSERT_TRUE(StepUntil([&] { return record.size() > 1; }, 120));
    EXPECT_EQ(record.back().rfind("interstitial standard at ", 0), 0u);
    // The prefix checked above is 25 characters long, so the rest is the time. A win at 11.5 needs
    // an ad at about 12.5, with two frames of slack for when the steps fall.
    EXPECT_NEAR(std::stof(record.back().substr(25)) - wonAt, 1.0f, 2 * kFrame);

    SceneUI()->VictoryWindow()->ContinueButton()->ClickButton();
    ASSERT_TRUE(BackInMenu());
    // A few more frames let a late reward or charge land before the counts are compared.
    Step(3);
    EXPECT_EQ(Count(ResourceType::Star), stars);
    EXPECT_EQ(Count(ResourceType::Coin), coins);
    EXPECT_EQ(Count(ResourceType::Health), lives) << "leaving after a win is free";
}

// Runs the three ways out one after another, each from its own restart, and compares the life
// count and the recorded reason.
TEST_F(BonusLevelTest, LeavingCostsALifeByTheMenuButtonOrTheLosingCloseButtonAndNothingByItsMenuButton) {
    enum class Way { MenuButton, LosingClose, LosingMenu };
    for (Way way : {Way::MenuButton, Way::LosingClose, Way::LosingMenu}) {
        SCOPED_TRACE(static_cast<int>(way));
        Restart(true);
        Engine::Clock::SetCurrent(clock);
        // Set again before ToMenu, because the menu looks the calendar up as it shows.
        Infrastructure::ICalendarPopup::Lookup = [this] { return &calendar; };
        ToMenu();
        const int lives = Count(ResourceType::Health);
        // At least one life is needed, or a charge could not be told from an empty count.
        ASSERT_GT(lives, 0);
        ASSERT_TRUE(PlayDay(3));
        ASSERT_TRUE(StartBonus());
        record.clear();
        if (way == Way::MenuButton) {
            SceneUI()->GameWindow()->MenuButton()->ClickButton();
            // The menu button merely asks; leaving takes the second click, in the popup.
            EXPECT_EQ(ShownPopups(), std::vector<std::string>{"BackToMenuPopup"});
            Popup<UI::Popups::BackToMenuPopup>()->BackToMenuButton()->ClickButton();
        } else {
            BonusLevel()->LoseLevel();
            ASSERT_TRUE(StepUntil([] { return SceneUI()->LosingWindow()->IsShown(); }, 10));
            if (way == Way::LosingClose)
                SceneUI()->LosingWindow()->CloseButton()->ClickButton();
            else
                SceneUI()->LosingWindow()->ExitButton()->ClickButton();
        }
        ASSERT_TRUE(BackInMenu());
        Step(3);
        // Starting from 5 lives, the first two ways must leave 4 and the losing window's menu
        // button 5. The record must agree, with the bonus level's own reason.
        const bool charged = way != Way::LosingMenu;
        EXPECT_EQ(Count(ResourceType::Health), charged ? lives - 1 : lives);
        EXPECT_EQ(Has(record, "substract Health 1 BonusLevelExit"), charged);
        EXPECT_FALSE(Has(record, "substract Health 1 LevelExitCheck"))
            << "the menu's exit check is for main levels";
    }
}

TEST_F(BonusLevelTest, ARestartGoesThroughTheRestartOfferAndAFailureLeavesTheLevelAsItWas) {
    ToMenu();
    ASSERT_TRUE(PlayDay(10));
    ASSERT_TRUE(StartBonus());
    // Held as a Ref because the granted restart replaces this level while the test still compares
    // against it.
    Engine::Ref<Gameplay::Level> first = BonusLevel();
    SceneUI()->GameWindow()->RestartButton()->OnClick.Invoke();
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{"BonusRestartPopup"});
    Popup<UI::Popups::BonusRestartPopup>()->RestartRewardButton()->ClickButton();
    auto* offer = Popup<UI::Popups::RewardOfferPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->IsEnabledAndActive());
    EXPECT_EQ(offer->Type(), Infrastructure::RewardType::RestartBonusLevel);
    // Closing the offer counts as the failure: no new level may appear in the frames that follow.
    offer->_closeButtons.at(0)->ClickButton();
    Step(3);
    EXPECT_TRUE(first == BonusLevel()) << "the same level, still started";
    EXPECT_TRUE(first->LevelStarted());

    const int lives = Count(ResourceType::Health);
    // The restart popup must still answer after the refusal, and the offer pointer fetched earlier
    // is used again.
    Popup<UI::Popups::BonusRestartPopup>()->RestartRewardButton()->ClickButton();
    offer->_rewardButton->ClickButton();
    EXPECT_EQ(rewarded->placements.back(), "getRestartBonusLevel");
    // Waiting for a non-null level that differs from the first skips the gap in which the old one
    // is gone and the new one is not there yet. The new level then waits for its own tap.
    ASSERT_TRUE(StepUntil([&] { return BonusLevel() && !(first == BonusLevel()); }, 30));
    EXPECT_FALSE(BonusLevel()->LevelStarted());
    EXPECT_EQ(Count(ResourceType::Health), lives) << "a bonus restart costs no life";
}

// Goes through a refusal, a blocked player and a granted offer in one menu session, so the last
// part shows that neither of the first two leaves the way shut.
TEST_F(BonusLevelTest, PlayForARewardLoadsForEveryResultButFailureAndABlockedPlayerCannotPlay) {
    ToMenu();
    calendar.OnPlayRewardClicked.Invoke();
    auto* offer = Popup<UI::Popups::RewardOfferPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Type(), Infrastructure::RewardType::BonusLevel);
    // The offer carries no price.
    EXPECT_EQ(offer->PaidValue(), 0);
    offer->_closeButtons.at(0)->ClickButton();
    Step(10);
    EXPECT_FALSE(BonusSceneLoaded());

    fraud.blocked = true;
    // All three routes are tried while blocked: plain play, play for a reward, and the reward
    // button of the offer already fetched.
    calendar.OnPlayClicked.Invoke();
    calendar.OnPlayRewardClicked.Invoke();
    offer->_rewardButton->ClickButton();
    Step(10);
    EXPECT_FALSE(BonusSceneLoaded());
    // Neither the refusal nor the blocked tries may hide the calendar, so the player still has it
    // in front of them.
    EXPECT_EQ(calendar.hides, 0);

    fraud.blocked = false;
    calendar.OnPlayRewardClicked.Invoke();
    offer->_rewardButton->ClickButton();
    EXPECT_TRUE(StepUntil([] { return BonusLevel() != nullptr; }));
}

// The calendar popup dies with its scene; the menu hidden after that lets go of nothing stale.
TEST_F(BonusLevelTest, TheMenuUnbindsOnlyACalendarThatIsStillThere) {
    auto gone = std::make_unique<FakeCalendar>();
    // The lambda holds the pointer by reference, so once the calendar is destroyed the lookup
    // returns null instead of an old address.
    Infrastructure::ICalendarPopup::Lookup = [&gone] { return gone.get(); };
    ToMenu();
    // One handler means the menu has bound itself, without which the unbinding below would prove
    // nothing.
    EXPECT_EQ(gone->OnPlayClicked.Count(), 1u);
    gone.reset();
    Infrastructure::MainMenuSceneHelper::HideRoots();
    // Switched before the roots show, since showing is what binds.
    Infrastructure::ICalendarPopup::Lookup = [this] { return &calendar; };
    Infrastructure::MainMenuSceneHelper::ShowRoots();
    EXPECT_EQ(calendar.OnPlayClicked.Count(), 1u);
    Infrastructure::MainMenuSceneHelper::HideRoots();
    // The count drops from 1 to 0: a calendar that is still alive does get unbound.
    EXPECT_EQ(calendar.OnPlayClicked.Count(), 0u);
}

// A new month starts the calendar afresh; within the month a day's marks stay.
TEST_F(BonusLevelTest, ANewMonthClearsLastMonthsMarksOnceAndWritesEveryDayOfTheMonth) {
    using namespace std::chrono;
    ToMenu();
    // Opening the day writes its Started mark and the win its Complete mark; the level is
    // completed here without the opening tap.
    ASSERT_TRUE(PlayDay(10));
    BonusLevel()->CompleteLevel();
    ASSERT_TRUE(StepUntil([] { return SceneUI()->VictoryWindow()->IsShown(); }, 200));
    SceneUI()->VictoryWindow()->ContinueButton()->ClickButton();
    ASSERT_TRUE(BackInMenu());

    // Later the same month: the menu comes again, the marks stay.
    clock->Set(sys_days{2028y / February / 20});
    // This restart keeps PlayerPrefs, as the marks checked below depend on it.
    Restart();
    Engine::Clock::SetCurrent(clock);
    ToMenu();
    EXPECT_EQ(PlayerPrefs::GetInt("BonusDay_10_Started", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BonusDay_10_Complete", 0), 1);

    // The 1st of March: February's marks go, and March's 31 days are written.
    clock->Set(sys_days{2028y / March / 1} + hours{8});
    Restart();
    Engine::Clock::SetCurrent(clock);
    ToMenu();
    // The keys themselves must be gone, not merely set to 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("BonusDay_10_Started"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BonusDay_10_Complete"));
    // Day 31 shows that March was written, as a February of 29 days has no such key.
    EXPECT_TRUE(PlayerPrefs::HasKey("BonusDay_31"));
}

// Calls the reset directly on a bare loader, without booting the menu, for months of 29, 28 and 30
// days.
TEST_F(BonusLevelTest, TheResetWritesTheDaysOfTheMonthLeapFebruaryHas29) {
    using namespace std::chrono;
    struct Case {
        sys_days day;
        int days;
    };
    for (const Case& c : {Case{sys_days{2028y / February / 1}, 29}, Case{sys_days{2027y / February / 1}, 28},
                          Case{sys_days{2026y / April / 1}, 30}}) {
        clock->Set(c.day + hours{9});
        // Prepares the opposite of the expected result for all 31 numbers: no day keys, and a
        // Started mark on each. Whatever the checks find was then written or cleared by the reset.
        for (int day = 1; day <= 31; ++day) {
            PlayerPrefs::DeleteKey("BonusDay_" + std::to_string(day));
            PlayerPrefs::SetInt("BonusDay_" + std::to_string(day) + "_Started", 1);
        }
        auto* loader = Engine::GameObject::Create("loader")->AddComponent<BonusLevelLoader>();
        loader->ResetBonusLevelProgress();
        EXPECT_EQ(Statistics::DayInMonth(), c.days);
        for (int day = 1; day <= 31; ++day) {
            // In a month of 28 days the key for day 28 must exist and the one for day 29 must not.
            EXPECT_EQ(PlayerPrefs::HasKey("BonusDay_" + std::to_string(day)), day <= c.days) << day;
            // Marks are cleared up to 31 whatever the month's length, so a mark on day 31 does not
            // survive a reset in a shorter month.
            EXPECT_FALSE(PlayerPrefs::HasKey("BonusDay_" + std::to_string(day) + "_Started")) << day;
        }
    }
}

} // namespace
