// The game's daily reminder series: what each reminder says and when it is due. Nothing in the
// game starts the series (the platform SDK schedules what reaches the device); the test does.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Externals/AppInfo.h"
#include "UiTesting.h"
#include "ui/utils/Notificator.h"

namespace {

using namespace std::chrono;

struct Reminder {
    std::string title;
    std::string text;
    Engine::Clock::TimePoint due;
};

// Overriding the virtual call collects each reminder in the order it is made, so the series can be
// read back without a device.
class RecordingNotificator : public Utils::Notificator {
public:
    void CreateNotification(const std::string& title, const std::string& text,
                            Engine::Clock::TimePoint due) override {
        made.push_back({title, text, due});
    }
    std::vector<Reminder> made;
};

class NotificatorTest : public UiTesting::UiTest {
protected:
    NotificatorTest() {
        // 23:30 UTC is already the next day at UTC+2: the series counts from the local date.
        clock = std::make_shared<Engine::ManualClock>(
            sys_days{2028y / February / 10} + hours{23} + minutes{30}, minutes{120});
        Engine::Clock::SetCurrent(clock);
        notificator = Engine::GameObject::Create("Notificator")->AddComponent<RecordingNotificator>();
    }
    // The current clock is shared by the whole program, so it is taken out again and the next test
    // does not run on this fixed time.
    ~NotificatorTest() override { Engine::Clock::SetCurrent(nullptr); }

    void Run() {
        notificator->StartCoroutine(
            Utils::Notificator::CreateDailyNotifications(Engine::Ref<Utils::Notificator>(notificator)));
    }
    // The half is added before the cast cuts off the fraction; otherwise 0.6 s could come out as
    // 35 frames instead of 36.
    void Seconds(float seconds) { Step(static_cast<int>(seconds / UiTesting::kFrame + 0.5f)); }

    std::shared_ptr<Engine::ManualClock> clock;
    RecordingNotificator* notificator = nullptr;
};

// The reminders fall at 0, 1, 2 and 3 s. After 0.5 + 0.6 = 1.1 s there are two, and the next five
// seconds leave room for more than the four allowed.
TEST_F(NotificatorTest, TheDailySeriesCyclesTheMessagesAtTheDeliveryTimeOneSecondApart) {
    notificator->_messages = {"a", "b", "c"};
    notificator->_notificationsCount = 4;
    Run();
    ASSERT_EQ(notificator->made.size(), 1u) << "the first at once";
    Seconds(0.5f);
    EXPECT_EQ(notificator->made.size(), 1u);
    Seconds(0.6f);
    EXPECT_EQ(notificator->made.size(), 2u);
    Seconds(5);
    ASSERT_EQ(notificator->made.size(), 4u) << "_notificationsCount and no more";

    // The clock reads 01:30 on 11 February local time, so the first reminder is due on the 12th at
    // 17:37. Its text is the second message: the place is i + 1 wrapped at three, which gives b,
    // c, a, b.
    const sys_days localToday = 2028y / February / 11;
    const char* texts[] = {"b", "c", "a", "b"};
    for (int i = 0; i < 4; ++i) {
        const Reminder& reminder = notificator->made[static_cast<size_t>(i)];
        EXPECT_EQ(reminder.text, texts[i]) << i;
        EXPECT_EQ(reminder.due, localToday + days{i + 1} + hours{17} + minutes{37}) << i;
        EXPECT_EQ(reminder.title, "Bolts and Planks") << i;
    }
}

// The title follows the product name as it is when asked for. With an empty list the three seconds
// would be enough for several reminders, yet none is made.
TEST_F(NotificatorTest, TheTitleIsTheProductNameAndNoMessagesMakeNoReminders) {
    Externals::AppInfo::SetProductName("Planks Two");
    EXPECT_EQ(Utils::Notificator::Title(), "Planks Two");
    notificator->_messages.clear();
    Run();
    Seconds(3);
    EXPECT_TRUE(notificator->made.empty());
}

} // namespace
