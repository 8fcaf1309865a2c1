// The bonus-day calendar over the menu: a button per day of the month, the days' states and
// marks, the two play buttons, and the way from the menu's calendar button into a bonus level.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/PlayerPrefs.h"
#include "RewardTesting.h"
#include "flow/controllers/BonusLevelController.h"
#include "flow/rewards/OfferPopups.h"
#include "flow/state/Statistics.h"
#include "ui/buttons/DayButton.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/RewardOfferPopup.h"

namespace {

using namespace SceneTesting;
using namespace std::chrono;
using Engine::PlayerPrefs;
using Infrastructure::BonusLevelController;
using Infrastructure::GameScenes;
using Infrastructure::Statistics;
using UI::Buttons::DayButton;
using UI::Buttons::DayState;
using UI::Popups::CalendarPopup;

class CalendarTest : public RewardTesting::RewardTest {
protected:
    CalendarTest() {
        // 10 February 2028, a leap year, at noon.
        clock = std::make_shared<Engine::ManualClock>(sys_days{2028y / February / 10} + hours{12});
        Engine::Clock::SetCurrent(clock);
    }
    ~CalendarTest() override {
        app.reset();
        Engine::Clock::SetCurrent(nullptr);
    }

    // The calendar spawned by the menu has gone out of sight: it builds its month when opened.
    void ToMenu() {
        MakeRewardSdk();
        ASSERT_TRUE(BootToMenu());
        Step(3);
        ASSERT_FALSE(Popup<CalendarPopup>()->GetGameObject()->ActiveSelf());
    }
    // The menu's calendar button, through to the sheet at rest.
    CalendarPopup* Open() {
        auto* button = Engine::GameObject::Find("CalendarButton");
        EXPECT_NE(button, nullptr);
        button->GetComponent<UI::Buttons::MyButton>()->ClickButton();
        Step(40);
        return Popup<CalendarPopup>();
    }
    void Close(CalendarPopup* calendar) {
        calendar->Hide();
        Step(40);
        ASSERT_FALSE(calendar->GetGameObject()->ActiveSelf());
    }
    // The month has `count` day buttons, or the test stops here: a day past the end would take
    // the whole suite down. Call through ASSERT_NO_FATAL_FAILURE before indexing the days.
    static void ExpectDays(CalendarPopup* calendar, size_t count) {
        ASSERT_EQ(calendar->DayButtons().size(), count) << "day buttons";
    }
    static DayButton* Day(CalendarPopup* calendar, int number) {
        return calendar->DayButtons().at(static_cast<size_t>(number - 1)).Get();
    }
    // "play" or "reward": the play button shown under the days.
    static std::string PlayShown(CalendarPopup* calendar) {
        const bool play = calendar->PlayButton()->GetGameObject()->ActiveSelf();
        const bool reward = calendar->PlayRewardButton()->GetGameObject()->ActiveSelf();
        EXPECT_NE(play, reward) << "exactly one play button shows";
        return play ? "play" : "reward";
    }
    // The day buttons under the container that are still in the layout.
    static int DaysInLayout(CalendarPopup* calendar) {
        int live = 0;
        for (auto* child : calendar->_daysContainer->Children())
            if (child->GetGameObject()->ActiveSelf()) ++live;
        return live;
    }
    static bool BonusSceneLoaded() {
        return Engine::SceneManager::GetSceneByBuildIndex(GameScenes::Bonus).IsLoaded();
    }
    static BonusLevelController* Bonus() {
        return Engine::GameObject::FindObjectOfType<BonusLevelController>();
    }
    bool BonusLevelUp() {
        return StepUntil([] {
            BonusLevelController* bonus = Bonus();
            Gameplay::Level* level = bonus ? bonus->CurrentLevel() : nullptr;
            return level && level->GetGameObject()->ActiveInHierarchy() && SceneUI() &&
                   SceneUI()->GameWindow()->IsShown();
        });
    }
    bool BackInMenu() {
        return StepUntil([] { return !BonusSceneLoaded() && Menu()->GetGameObject()->ActiveInHierarchy(); });
    }

    std::shared_ptr<Engine::ManualClock> clock;
};

// A button per day of the month, leap Februaries included, picked up at the next opening.
TEST_F(CalendarTest, TheCalendarHasAButtonForEachDayOfTheMonthWithTodaySelected) {
    ToMenu();
    struct Case {
        sys_days day;
        int days;
    };
    const Case cases[] = {
        {sys_days{2028y / February / 10}, 29}, {sys_days{2028y / February / 29}, 29},
        {sys_days{2027y / February / 28}, 28}, {sys_days{2100y / February / 1}, 28},
        {sys_days{2000y / February / 15}, 29}, {sys_days{2026y / January / 31}, 31},
        {sys_days{2026y / April / 30}, 30},    {sys_days{2026y / December / 1}, 31},
    };
    for (const Case& c : cases) {
        const year_month_day date{c.day};
        SCOPED_TRACE(std::to_string(static_cast<int>(date.year())) + "-" +
                     std::to_string(static_cast<unsigned>(date.month())) + "-" +
                     std::to_string(static_cast<unsigned>(date.day())));
        clock->Set(c.day + hours{12});
        CalendarPopup* calendar = Open();
        ASSERT_NE(calendar, nullptr);
        ASSERT_EQ(static_cast<int>(calendar->DayButtons().size()), c.days);
        EXPECT_EQ(DaysInLayout(calendar), c.days) << "the last opening's buttons are out of the layout";
        for (int n = 1; n <= c.days; ++n)
            EXPECT_EQ(Day(calendar, n)->ButtonNumber(), n);
        const int today = static_cast<int>(static_cast<unsigned>(date.day()));
        EXPECT_EQ(calendar->SelectedDayNumber(), today);
        EXPECT_TRUE(Day(calendar, today)->IsSelected());
        Close(calendar);
        Step();
        EXPECT_EQ(static_cast<int>(calendar->_daysContainer->Children().size()), c.days)
            << "the last opening's buttons are gone at the end of the frame";
    }
}

// Days before today are past, later ones to come (and take no taps); the stored marks decide
// which play button shows and whether a day carries its completion mark.
TEST_F(CalendarTest, DayStatesAndStoredMarksChooseThePlayButton) {
    ToMenu();
    PlayerPrefs::SetInt(BonusLevelController::DayCompleteKey(3), 1);
    PlayerPrefs::SetInt(BonusLevelController::DayStartedKey(12), 1);
    CalendarPopup* calendar = Open();
    ASSERT_NO_FATAL_FAILURE(ExpectDays(calendar, 29));
    for (int n = 1; n <= 29; ++n) {
        SCOPED_TRACE(n);
        const DayState expected = n < 10 ? DayState::Past : n == 10 ? DayState::Presently : DayState::Feature;
        EXPECT_EQ(Day(calendar, n)->State(), expected);
        EXPECT_EQ(Day(calendar, n)->Interactable(), n <= 10);
        EXPECT_EQ(Day(calendar, n)->_completeMark->IsEnabled(), n == 3);
    }
    EXPECT_EQ(PlayShown(calendar), "play") << "today, not started";

    // Yesterday: a past day is played for a reward; clicking it again changes nothing.
    Day(calendar, 9)->ClickButton();
    EXPECT_EQ(calendar->SelectedDayNumber(), 9);
    EXPECT_FALSE(Day(calendar, 10)->IsSelected());
    EXPECT_EQ(PlayShown(calendar), "reward");
    Day(calendar, 9)->ClickButton();
    EXPECT_TRUE(Day(calendar, 9)->IsSelected());
    EXPECT_EQ(calendar->SelectedDayNumber(), 9);
    // A day to come takes no tap.
    Day(calendar, 11)->ClickButton();
    EXPECT_EQ(calendar->SelectedDayNumber(), 9);

    // Reopened, today is selected again; once today's level was started it is for a reward too.
    Close(calendar);
    PlayerPrefs::SetInt(BonusLevelController::DayStartedKey(10), 1);
    calendar = Open();
    EXPECT_EQ(calendar->SelectedDayNumber(), 10);
    EXPECT_EQ(PlayShown(calendar), "reward");
}

// The menu's calendar button, the calendar's play button, and the day's bonus level over the
// menu; back in the menu, the day started shows the play-for-a-reward button, which plays after a
// watched video.
TEST_F(CalendarTest, TheMenusCalendarButtonLeadsToTheSelectedDaysBonusLevel) {
    ToMenu();
    CalendarPopup* calendar = Open();
    ASSERT_EQ(ShownPopups(), std::vector<std::string>{"CalendarPopup"});
    int hides = 0;
    calendar->OnHide += [&] { ++hides; };
    calendar->PlayButton()->ClickButton();
    EXPECT_FALSE(calendar->IsEnabled);
    ASSERT_TRUE(BonusLevelUp());
    EXPECT_EQ(Statistics::CurrentBonusLevelNumber(), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("BonusDay_10_Started", 0), 1);
    EXPECT_TRUE(StepUntil([&] { return hides == 1; }, 30)) << "the calendar slid away";
    EXPECT_FALSE(Menu()->GetGameObject()->ActiveInHierarchy());

    Bonus()->CurrentLevel()->CompleteLevel();
    ASSERT_TRUE(StepUntil([] { return SceneUI()->VictoryWindow()->IsShown(); }, 200));
    SceneUI()->VictoryWindow()->ContinueButton()->ClickButton();
    ASSERT_TRUE(BackInMenu());

    // A past day, for a video: the offer for a bonus level, then its level.
    calendar = Open();
    EXPECT_TRUE(Day(calendar, 10)->_completeMark->IsEnabled());
    EXPECT_EQ(PlayShown(calendar), "reward");
    Day(calendar, 4)->ClickButton();
    calendar->PlayRewardButton()->ClickButton();
    auto* offer = Popup<UI::Popups::RewardOfferPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Type(), Infrastructure::RewardType::BonusLevel);
    offer->_rewardButton->ClickButton();
    ASSERT_TRUE(BonusLevelUp());
    EXPECT_EQ(Statistics::CurrentBonusLevelNumber(), 4);
}

// The first menu of a new month clears the marks the calendar shows; within the month they stay.
TEST_F(CalendarTest, ANewMonthOpensACalendarWithoutLastMonthsMarks) {
    ToMenu();
    PlayerPrefs::SetInt(BonusLevelController::DayStartedKey(4), 1);
    PlayerPrefs::SetInt(BonusLevelController::DayCompleteKey(4), 1);

    clock->Set(sys_days{2028y / February / 20});
    Restart();
    Engine::Clock::SetCurrent(clock);
    ToMenu();
    CalendarPopup* calendar = Open();
    EXPECT_TRUE(Day(calendar, 4)->_completeMark->IsEnabled());

    clock->Set(sys_days{2028y / March / 4} + hours{9});
    Restart();
    Engine::Clock::SetCurrent(clock);
    ToMenu();
    calendar = Open();
    ASSERT_EQ(calendar->DayButtons().size(), 31u);
    EXPECT_FALSE(Day(calendar, 4)->_completeMark->IsEnabled());
    EXPECT_EQ(calendar->SelectedDayNumber(), 4);
    EXPECT_EQ(PlayShown(calendar), "play") << "the 4th of March is not started";
}

} // namespace
