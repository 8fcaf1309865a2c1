/*
 * Checks which panels a MetaServiceManager opens for given settings, when an incoming message
 * pulses the vibrator, and how the manager starts and stops listening. The fixture wires a real
 * manager to a service, a panel event and a vibration event. Tests change the service's settings,
 * call Initialize or raise the service's start-up report, then publish messages by invoking
 * OnMessagesReceived directly. Results are read from three places: the panel names the probe
 * collected, the recorded vibrator calls and the captured log lines. Time moves only through the
 * base fixture's clock, so a cooldown of 600 s costs no real wait.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Externals/DeviceInfo.h"
#include "Externals/DeviceVibrator.h"
#include "core/ui/UIGameEvent.h"
#include "core/vibration/VibrationEvent.h"
#include "meta/MetaServiceManager.h"
#include "platform/meta/CoinPanelsTesting.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace {

using namespace TessorinSDK;

// Hears the panel commands and notes the panels asked for.
class PanelProbe : public GameEventListener {
public:
    std::vector<std::string> opened;
    void OnEventRaised(std::shared_ptr<GameEventData> data, std::function<void()> OnComplete) override {
        // The cast gives null for any other kind of event data, which is then ignored, as are
        // panel commands other than ShowPanel.
        if (auto* ui = dynamic_cast<UIEventData*>(data.get()); ui && ui->EventType == UIEventType::ShowPanel)
            opened.push_back(ui->TargetName);
        // Calling an empty std::function throws, and a sender may pass no callback.
        if (OnComplete) OnComplete();
    }
};

// What reached the device's vibrator.
std::vector<Externals::VibratorCall> Pulses() {
    return Externals::DeviceVibrator::Calls();
}

// Stands in for the toast manager and subscribes to the same message event as the haptic check.
// Its handler notes how many pulses exist when it runs, which shows which of the two subscribed
// first. The handler captures this, so the fake must outlive every message published after
// Initialize.
struct FakeToasts : INotificationManager {
    std::vector<std::string>* order = nullptr;
    MetaService* service = nullptr;
    bool enabled = false;
    int calls = 0;
    void Initialize(MetaService* metaService, bool isEnabled) override {
        ++calls;
        service = metaService;
        enabled = isEnabled;
        metaService->OnMessagesReceived.Add([this](const MetaService::MessageList&) {
            if (order) order->push_back("toast after " + std::to_string(Pulses().size()) + " pulse");
        });
    }
};

class MetaServiceManagerTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    MetaServiceManagerTest() {
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        auto* probeObject = Engine::GameObject::Create("Probe");
        // The object stays inactive until eventItems is filled, so the probe becomes active with
        // its event already in the list.
        probeObject->SetActive(false);
        probe = probeObject->AddComponent<PanelProbe>();
        probe->eventItems = {events};
        probeObject->SetActive(true);

        // A phone's description, so the vibrator reads its API level without a warning.
        Externals::DeviceInfo::Facts facts;
        facts.operatingSystem = "Android OS 13 / API-33 (TP1A.220624.014)";
        facts.operatingSystemFamily = "Linux";
        facts.systemLanguage = "English";
        Externals::DeviceInfo::Set(facts);
        vibration = Engine::ScriptableObject::CreateInstance<VibrationEvent>();
        auto* handlerObject = Engine::GameObject::Create("VibrationHandler");
        vibration->handler = handlerObject->AddComponent<VibrationHandler>();

        auto* object = Engine::GameObject::Create("MetaService_Instance");
        manager = object->AddComponent<MetaServiceManager>();
        manager->_metaService = service.get();
        manager->_uiEvent = events;
        manager->_vibrationEvent = vibration;
    }
    // Delivers one message with a fresh id (m1, m2, ...). Handlers run inside Invoke, so tests can
    // check pulses straight afterwards without stepping a frame.
    void Publish() {
        auto message = std::make_shared<tessorin::gameapi::messaging::InGameMessage>();
        message->set_id("m" + std::to_string(++published));
        service->OnMessagesReceived.Invoke(MetaService::MessageList{message});
    }

    std::shared_ptr<UIGameEvent> events;
    PanelProbe* probe = nullptr;
    std::shared_ptr<VibrationEvent> vibration;
    MetaServiceManager* manager = nullptr;
    int published = 0;
};

TEST_F(MetaServiceManagerTest, OpensThePanelsTheSettingsAskFor) {
    struct Case {
        bool top, widget, multi, cashout, booster, balance;
        std::vector<std::string> panels;
    };
    // PanelWidgetUI follows the widget switch, while PanelWidget follows the multi widget switch
    // and also needs at least one of cash-out, booster or balance. Rows one, five and six turn on
    // a single item each to show that any one is enough. Row three has all the items but not the
    // switch, so only PanelTopUI opens. The expected order is top, widget, multi widget.
    const std::vector<Case> cases = {
        {false, false, true, false, false, true, {"PanelWidget"}}, // the defaults
        {true, true, true, true, true, true, {"PanelTopUI", "PanelWidgetUI", "PanelWidget"}},
        {true, false, false, true, true, true, {"PanelTopUI"}},
        {false, true, true, false, false, false, {"PanelWidgetUI"}}, // no widget item: no multi widget
        {false, false, true, true, false, false, {"PanelWidget"}},
        {false, false, true, false, true, false, {"PanelWidget"}},
        {false, false, false, false, false, false, {}},
    };
    for (const auto& c : cases) {
        MetaSettings& settings = *service->Settings();
        settings.IsTopUIEnabled = c.top;
        settings.IsWidgetEnabled = c.widget;
        settings.IsMultiWidgetEnabled = c.multi;
        settings.WidgetCashOutEnabled = c.cashout;
        settings.WidgetCoinBoosterEnabled = c.booster;
        settings.WidgetCoinBalanceEnabled = c.balance;
        probe->opened.clear();
        // A direct call opens the panels every time, so one manager serves all rows and the probe
        // is cleared before each.
        manager->Initialize();
        EXPECT_EQ(probe->opened, c.panels)
            << c.top << c.widget << c.multi << c.cashout << c.booster << c.balance;
    }
}

TEST_F(MetaServiceManagerTest, FirstMessagePulsesAtOnceAndLaterOnesWaitForTheCooldown) {
    Seconds(3); // the game clock is well past zero
    manager->Initialize();
    Publish();
    ASSERT_EQ(Pulses().size(), 1u);
    EXPECT_EQ(Pulses()[0].timings, (std::vector<int64_t>{0, 20, 60, 40})) << "the notice pattern";
    for (int i = 0; i < 3; ++i) {
        Seconds(10);
        Publish();
    }
    EXPECT_EQ(Pulses().size(), 1u);
    // The first message counts as a full cooldown after the last pulse, hence 600.0s although the
    // clock has only run for 3 s. The later lines read 10, 20 and 30 because a skipped message
    // does not restart the cooldown.
    const std::vector<std::string> expected = {
        "log: MetaServiceManager: Haptic feedback triggered on new message. Cooldown reset. Time since last: "
        "600.0s",
        "log: MetaServiceManager: Haptic feedback skipped. Time since last: 10.0s (cooldown: 600s)",
        "log: MetaServiceManager: Haptic feedback skipped. Time since last: 20.0s (cooldown: 600s)",
        "log: MetaServiceManager: Haptic feedback skipped. Time since last: 30.0s (cooldown: 600s)",
    };
    EXPECT_EQ(Lines(), expected);

    // 30 s have already passed, so this makes exactly 600: reaching the cooldown is enough, it
    // need not be exceeded.
    Seconds(570);
    Publish();
    EXPECT_EQ(Pulses().size(), 2u) << "600 s after the last pulse";
}

TEST_F(MetaServiceManagerTest, CooldownComesFromTheSettingsAndTheGameClock) {
    service->Settings()->NotificationsHapticsDelay = 5;
    manager->Initialize();
    Publish();
    Engine::Time::SetTimeScale(0); // paused: the game clock stands
    Seconds(10);
    Publish();
    EXPECT_EQ(Pulses().size(), 1u);
    Engine::Time::SetTimeScale(1);
    // The paused 10 s added nothing, so the time since the pulse is now 0 + 5 = 5 s, just the
    // delay set above.
    Seconds(5);
    Publish();
    EXPECT_EQ(Pulses().size(), 2u);
}

TEST_F(MetaServiceManagerTest, NoPulseWithoutMessagesAVibrationComponentOrAHandler) {
    manager->Initialize();
    // An empty list neither pulses nor logs a skip.
    service->OnMessagesReceived.Invoke(MetaService::MessageList{});
    EXPECT_TRUE(Pulses().empty());
    EXPECT_TRUE(Lines().empty());

    vibration->enabled = false;
    Publish();
    EXPECT_TRUE(Pulses().empty()) << "a disabled vibration component plays nothing";

    manager->_vibrationEvent.reset();
    log.Clear();
    // Longer than the 600 s cooldown, so a pulse would be due. Without a vibration event the
    // manager writes neither a triggered nor a skipped line.
    Seconds(700);
    Publish();
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MetaServiceManagerTest, StartsTheToastsAfterItsOwnSubscriptionAndSubscribesOnce) {
    std::vector<std::string> order;
    FakeToasts toasts;
    toasts.order = &order;
    manager->_notificationManager = &toasts;
    service->Settings()->IsNotificationsEnabled = true;
    manager->Initialize();
    EXPECT_EQ(toasts.calls, 1);
    EXPECT_EQ(toasts.service, service.get());
    EXPECT_TRUE(toasts.enabled);

    Publish();
    // The haptic handler had already run when the toast handler counted. Subscribed the other way
    // round, the entry would read "toast after 0 pulse".
    EXPECT_EQ(order, (std::vector<std::string>{"toast after 1 pulse"}));

    // A second start replaces the earlier subscription of the haptic check instead of adding one.
    manager->_notificationManager = nullptr;
    manager->Initialize();
    log.Clear();
    Publish();
    // Each run of the haptic check logs one line, whether it pulses or skips, so a doubled
    // subscription would show as two.
    EXPECT_EQ(Lines().size(), 1u);
}

// The service's start-up reports success once the panels may open; the manager then starts
// unless the start-up already called it.
TEST_F(MetaServiceManagerTest, StartsItselfOnceWhenTheServiceReportsItsStartUp) {
    service->Settings()->IsTopUIEnabled = true;
    app->Step(kFrame); // the manager's Start
    EXPECT_TRUE(probe->opened.empty());
    service->OnInitializationComplete.Invoke(service.get(), false);
    EXPECT_TRUE(probe->opened.empty()) << "a failed start-up opens nothing";
    service->OnInitializationComplete.Invoke(service.get(), true);
    EXPECT_EQ(probe->opened, (std::vector<std::string>{"PanelTopUI", "PanelWidget"}));
    // A repeated success report leaves the count at two.
    service->OnInitializationComplete.Invoke(service.get(), true);
    EXPECT_EQ(probe->opened.size(), 2u);

    auto* other = Engine::GameObject::Create("Other")->AddComponent<MetaServiceManager>();
    other->_metaService = service.get();
    other->_uiEvent = events;
    app->Step(kFrame); // its Start waits for the report
    // Adds two panels through the shared event, making 2 + 2 = 4. The report that follows reaches
    // both managers, and neither may add more.
    other->Initialize();
    service->OnInitializationComplete.Invoke(service.get(), true);
    EXPECT_EQ(probe->opened.size(), 4u) << "called by the start-up, it does not start again";
}

TEST_F(MetaServiceManagerTest, DestroyedManagerNoLongerListens) {
    manager->Initialize();
    Engine::Object::Destroy(manager->GetGameObject());
    // The frame lets the destruction take effect before the message goes out. A listening manager
    // would pulse at once for its first message, so silence shows the subscription has gone.
    app->Step(kFrame);
    Publish();
    EXPECT_TRUE(Pulses().empty());
}

} // namespace
