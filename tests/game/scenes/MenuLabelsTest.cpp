// The menu's weekly countdown and version label, and the notificator kept from the boot scene.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Clock.h"
#include "Externals/AppInfo.h"
#include "SceneTesting.h"
#include "puzzle/resources/HealthTimer.h"
#include "ui/utils/Notificator.h"
#include "ui/utils/WeeklyTimer.h"

namespace {

using namespace SceneTesting;
using namespace std::chrono;
using Gameplay::ResourceHandler;

class MenuLabelsTest : public SceneTest {
protected:
    // Members are initialised before this body runs, so the clock exists by now, and it is in
    // place before any test boots a scene. The destructor takes it away again, as the current
    // clock is shared by the whole program.
    MenuLabelsTest() { Engine::Clock::SetCurrent(clock); }
    ~MenuLabelsTest() override { Engine::Clock::SetCurrent(nullptr); }
    static Engine::GameObject* Label(const std::string& name) { return Engine::GameObject::Find(name); }

    std::shared_ptr<Engine::ManualClock> clock =
        std::make_shared<Engine::ManualClock>(sys_days{2026y / December / 30} + hours{10});
};

TEST_F(MenuLabelsTest, TheWeeklyCountdownRunsToSundayNightAndASundayCountsToTheNextOne) {
    struct Case {
        sys_seconds utc;
        const char* text;
    };
    // The week ends on Sunday at 23:59:59 and the rest is cut to whole hours. From Wednesday 10:00
    // that leaves 4 days, 13 hours, 59 minutes and 59 seconds, shown as "4d 13h". On a Sunday the
    // target is a week further on, so even its last second gives "7d 0h".
    const Case cases[] = {
        {sys_days{2026y / December / 30} + hours{10}, "4d 13h"},                          // Wednesday
        {sys_days{2027y / January / 3} + hours{10}, "7d 13h"},                            // Sunday
        {sys_days{2027y / January / 2} + hours{23} + minutes{59}, "1d 0h"},               // Saturday
        {sys_days{2027y / January / 3} + hours{23} + minutes{59} + seconds{59}, "7d 0h"}, // Sunday's end
    };
    ASSERT_TRUE(BootToMenu());
    auto* label = Label("WeeklyTimer");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<Engine::UI::Text>();
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::WeeklyTimer::RemainingText(c.utc), c.text);
        // The clock is moved first and one frame run after it, since the label takes its new text
        // during the frame.
        clock->Set(c.utc);
        Step();
        EXPECT_EQ(text->GetText(), c.text) << "the menu's label follows the clock every frame";
    }
}

TEST_F(MenuLabelsTest, OnlyADeveloperBuildShowsTheVersionBetweenBrackets) {
    ASSERT_TRUE(BootToMenu());
    Step();
    EXPECT_EQ(Label("VersionShower"), nullptr) << "the shipped record is a release build";

    // A developer build's menu.
    Tindalwick::Scripts::Settings::MyBuildSettings::DevMode = true;
    // Both the build mode and the version are set before the menu is loaded again, so the new
    // scene wakes with them.
    Externals::AppInfo::SetVersion("1.2.3");
    Engine::SceneManager::LoadScene(Infrastructure::GameScenes::Menu);
    ASSERT_TRUE(StepUntil(
        [] { return Label("VersionShower") && Menu() && Menu()->GetGameObject()->ActiveInHierarchy(); }));
    Step();
    ASSERT_NE(Label("VersionShower"), nullptr);
    EXPECT_EQ(Label("VersionShower")->GetComponent<Engine::UI::Text>()->GetText(), "[1.2.3]");
}

TEST_F(MenuLabelsTest, APauseLogsTheHealthReminderOnlyWithLivesMissingAndNotInfinite) {
    ASSERT_TRUE(BootToMenu());
    auto* notificator = Engine::GameObject::FindObjectOfType<Utils::Notificator>();
    ASSERT_NE(notificator, nullptr) << "kept from the boot scene";
    EXPECT_EQ(notificator->_notificationsCount, 10);
    EXPECT_EQ(notificator->_deliveryTime, hours{17} + minutes{37});
    EXPECT_STREQ(Utils::Notificator::ChannelID, "Notification");
    EXPECT_STREQ(Utils::Notificator::ChannelDescription, "Description");
    // Only the fixed start of the message; the due time follows it. A search for this part alone
    // finds the reminder whatever its time.
    const std::string line = "[Notificator] Health notification created ";
    auto pauseLogs = [&] {
        logs.Clear();
        app->SetPaused(true);
        const bool logged = logs.Contains(Engine::LogLevel::Info, line);
        logs.Clear();
        app->SetPaused(false);
        EXPECT_FALSE(logs.Contains(line)) << "a resume writes nothing";
        return logged;
    };
    EXPECT_FALSE(pauseLogs()) << "full lives";
    // One life is taken before infinity is switched on, so infinity alone can be what keeps the
    // reminder away.
    ASSERT_TRUE(ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Health, 1));
    ResourceHandler::SetInfinity(Gameplay::ResourceType::Health, true);
    EXPECT_FALSE(pauseLogs()) << "infinite lives";
    ResourceHandler::SetInfinity(Gameplay::ResourceType::Health, false);
    logs.Clear();
    // Paused by hand and not through pauseLogs, which would clear the log and resume before the
    // message could be compared.
    app->SetPaused(true);
    const float seconds = Gameplay::HealthTimer::TimeForHealth();
    // Rebuilds the due time the way the message must show it, in UTC and whole seconds. At
    // 10:00:00 with 600 seconds to go it would read "12/30/2026 10:10:00".
    const auto due = clock->Now() + duration_cast<system_clock::duration>(duration<double>(seconds));
    const std::time_t t = system_clock::to_time_t(due);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char when[32];
    std::strftime(when, sizeof when, "%m/%d/%Y %H:%M:%S", &parts);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Info, line + when + " HealthTimer.TimeForHealth ")) << when;
    app->SetPaused(false);
}

} // namespace
