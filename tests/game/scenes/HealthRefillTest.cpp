// Lives spent by the game flow refill: in play after the period, and across a restart of the
// program after time away on a moved wall clock.
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "SceneTesting.h"
#include "puzzle/resources/HealthTimer.h"
#include "puzzle/resources/HealthTimerView.h"

namespace {

using namespace SceneTesting;
using namespace std::chrono_literals;
using Gameplay::ResourceType;

class HealthRefillTest : public SceneTest {
protected:
    HealthRefillTest() { Engine::Clock::SetCurrent(clock); }
    ~HealthRefillTest() override { Engine::Clock::SetCurrent(nullptr); }

    // The program started again on the same stored state, on the same moved clock.
    void RestartOnClock() {
        Restart();
        Engine::Clock::SetCurrent(clock);
    }
    // A level loaded and left unfinished through the back-to-menu popup: one life.
    bool LeaveALevel() {
        if (!PlayToLevel() || !TapToPlay()) return false;
        SceneUI()->GameWindow()->MenuButton()->ClickButton();
        Popup<UI::Popups::BackToMenuPopup>()->BackToMenuButton()->ClickButton();
        return StepUntil([] { return !GameSceneLoaded() && Menu()->GetGameObject()->ActiveInHierarchy(); });
    }
    static std::string MenuCountdown() {
        auto* text = Engine::GameObject::Find("HealthTimerText");
        return text ? text->GetComponent<Engine::UI::Text>()->GetText() : "(none)";
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
};

TEST_F(HealthRefillTest, ALifeLostLeavingALevelComesBackAfterThePeriodOnTheMenu) {
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(Count(ResourceType::Health), 5);
    EXPECT_EQ(MenuCountdown(), "FULL");
    ASSERT_TRUE(LeaveALevel());
    Step(3);
    EXPECT_EQ(Count(ResourceType::Health), 4);
    const float left = Gameplay::HealthTimer::TimeForHealth();
    EXPECT_GT(left, 28.0f);
    EXPECT_LE(left, 30.0f);
    EXPECT_EQ(MenuCountdown(), Gameplay::HealthTimerView::FormatCountdown(left));

    // The period, in frames of real time.
    ASSERT_TRUE(StepUntil([] { return Count(ResourceType::Health) == 5; }, static_cast<int>(31 / kFrame)));
    EXPECT_EQ(MenuCountdown(), "FULL");
}

TEST_F(HealthRefillTest, LivesSpentBeforeAQuitAreBackAfterTimeAway) {
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(LeaveALevel());
    ASSERT_TRUE(LeaveALevel());
    Step(3);
    ASSERT_EQ(Count(ResourceType::Health), 3);

    // 40 s away: one life back, the next one on its way.
    clock->Advance(40s);
    RestartOnClock();
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(Count(ResourceType::Health), 4);
    EXPECT_GT(Gameplay::HealthTimer::TimeForHealth(), 0.0f);
    EXPECT_LT(Gameplay::HealthTimer::TimeForHealth(), 30.0f);

    // 100 s more: full, whatever the time zone says meanwhile.
    clock->Advance(100s);
    clock->SetUtcOffset(-8h);
    RestartOnClock();
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(Count(ResourceType::Health), 5);
    EXPECT_EQ(MenuCountdown(), "FULL");
}

} // namespace
