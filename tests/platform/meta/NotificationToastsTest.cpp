/*
 * Drives the notification toasts through a real panel canvas: a message list is raised on the
 * service's event, the notification manager turns it into queued toast data, and a later frame
 * opens a copy of the toast panel. The probe counts open commands on the shared UIGameEvent, while
 * the tests read the opened controller, the queue and the log. Start has to come before Send,
 * because initializing is what subscribes the manager to the messages. Icons pass through a static
 * image cache whose fetcher the tests replace, so it is reset around each fixture. The remaining
 * tests check the cache and the factory's text, colour and time rules without a canvas, and one
 * compares pixels of a rendered frame.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Renderer.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Externals/AndroidRuntime.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "meta/MetaPanels.h"
#include "meta/MetaServiceUtilities.h"
#include "meta/toasts/BalanceUpdateHandler.h"
#include "meta/toasts/NotificationFactory.h"
#include "meta/toasts/NotificationImageCache.h"
#include "meta/toasts/NotificationManager.h"
#include "meta/toasts/NotificationQueue.h"
#include "meta/toasts/UINotificationController.h"
#include "meta/toasts/UINotificationPanel.h"
#include "platform/meta/CoinPanelsTesting.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace {

using namespace TessorinSDK;
using CoinPanelsTesting::OpenProbe;
using tessorin::gameapi::messaging::InGameMessage;

// `added` is the credit the toast announces and `coins` the total after it. The default body holds
// a single placeholder, so a label of "+100" shows that the amount was filled in and grouped by
// the toast code rather than written here.
std::shared_ptr<InGameMessage> BalanceMessage(int64_t added, int64_t coins = 1000,
                                              const std::string& body = "+{CoinsAdded}") {
    auto message = std::make_shared<InGameMessage>();
    message->set_type(tessorin::gameapi::messaging::BALANCE_UPDATE);
    message->set_body_text(body);
    message->mutable_balance_update_payload()->set_coins_added(added);
    message->mutable_balance_update_payload()->set_coins(coins);
    return message;
}

// A credit whose toast shows the icon at `url`.
std::shared_ptr<InGameMessage> IconMessage(int64_t added, const std::string& url,
                                           const std::string& body = "+{CoinsAdded}") {
    auto message = BalanceMessage(added, 1000, body);
    message->mutable_icon_image()->set_value(url);
    return message;
}

// Builds the canvas, the event and the manager by hand but leaves the manager uninitialized. Each
// test picks its settings through Start, so a Send before that reaches no subscriber.
class ToastsTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    ToastsTest() {
        // The image cache is static and outlives a fixture. An icon or a fetcher left by an
        // earlier test would change which addresses are fetched here, hence the reset on both
        // sides of a test.
        NotificationImageCache::Reset();
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        // The probe first, so the panel manager (registered later) hears each command before it.
        auto* probeObject = Engine::GameObject::Create("Probe");
        // The object stays inactive until eventItems is filled, so that the probe is first enabled
        // with its event already in the list.
        probeObject->SetActive(false);
        probe = probeObject->AddComponent<OpenProbe>();
        probe->eventItems = {events};
        probeObject->SetActive(true);
        AddMetaPanels(BuildPanelCanvas(events, nullptr), nullptr);
        auto* object = Engine::GameObject::Create("MetaService_Instance");
        toasts = object->AddComponent<NotificationManager>();
        toasts->_uiGameEvent = events;
    }
    ~ToastsTest() override { NotificationImageCache::Reset(); }

    // The settings are written before Initialize, so the manager starts with them in place. A test
    // may call this again on the same manager, as the swipe tests do for each of their cases.
    void Start(bool sum, bool totalOnly = false) {
        service->Settings()->IsSumBalanceUpdateNotificationEnabled = sum;
        service->Settings()->IsShowTotalBalanceUpdateOnly = totalOnly;
        toasts->Initialize(service.get(), true);
    }
    // Raises the service's event directly with a list of one message. Handlers run before this
    // returns, but a new toast opens in a later frame, which is why the tests step the application
    // before they look for it.
    void Send(std::shared_ptr<const InGameMessage> message) {
        service->OnMessagesReceived.Invoke(MetaService::MessageList{std::move(message)});
    }
    // Null means that no toast is open. The pointer is good only until the panel closes, so tests
    // look the toast up again after a dismissal instead of keeping the old one.
    UINotificationController* Toast() const {
        // The opened copy, not the template.
        for (auto* controller : Engine::GameObject::FindObjectsOfType<UINotificationController>())
            if (controller->Data()) return controller;
        return nullptr;
    }
    std::string ToastText() const {
        auto* toast = Toast();
        return toast ? toast->Data()->text : "";
    }
    // Reads what the text component really shows, not the data behind it. With no toast or no
    // label it gives an empty string, so a comparison fails with a readable message instead of
    // dereferencing null.
    std::string LabelText() const {
        auto* toast = Toast();
        return toast && toast->_textLabel ? toast->_textLabel->GetText() : "";
    }

    std::shared_ptr<UIGameEvent> events;
    OpenProbe* probe = nullptr;
    NotificationManager* toasts = nullptr;
};

// With summing on, a credit that arrives during a shown toast changes that toast: 100 and then 50
// give "+150", still with one open command and an empty queue. The update also restarts the 2 s
// wait.
TEST_F(ToastsTest, SumModeUpdatesTheShownToastAndRestartsItsTime) {
    Start(true);
    Send(BalanceMessage(100));
    app->Step(kFrame);
    EXPECT_EQ(probe->opened, 1);
    EXPECT_EQ(LabelText(), "+100");
    // The opened copy is the toast's own panel class, driving the toast controller.
    auto* panel = Toast()->GetGameObject()->GetComponent<UINotificationPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->controller.Get(), Toast());
    Seconds(1.5f);
    Send(BalanceMessage(50));
    EXPECT_EQ(LabelText(), "+150");
    EXPECT_EQ(probe->opened, 1);
    EXPECT_EQ(toasts->Queue()->QueueCount(), 0u);
    // 2 s from the update, not from the opening.
    Seconds(1.5f);
    // By now 3 s have passed since the opening but 1.5 s since the update. A wait still counted
    // from the opening would have hidden the toast a second ago.
    ASSERT_NE(Toast(), nullptr);
    EXPECT_FALSE(Toast()->IsHiding());
    Seconds(1.0f);
    // At 2.5 s after the update the wait is over and the 0.3 s slide-out may be over too, so both
    // a hiding toast and a closed one are accepted.
    EXPECT_TRUE(Toast() == nullptr || Toast()->IsHiding());
}

// Without summing each credit keeps its own toast and they take turns. The first is on screen
// while the second stays in the queue, so the queue count is 1 and not 2.
TEST_F(ToastsTest, WithoutSumModeTwoToastsFollowAFrameApart) {
    Start(false);
    Send(BalanceMessage(100));
    Send(BalanceMessage(50));
    app->Step(kFrame);
    EXPECT_EQ(probe->opened, 1);
    EXPECT_EQ(toasts->Queue()->QueueCount(), 1u);
    EXPECT_EQ(LabelText(), "+100");

    auto* toast = Toast();
    ASSERT_NE(toast, nullptr);
    toast->CloseNotification();
    // Closing frees the queue at once but does not open the next toast in the same call. The open
    // count stays at 1 until a frame has run, which keeps the close of one panel apart from the
    // opening of the next.
    EXPECT_FALSE(toasts->Queue()->IsShowingNotification());
    EXPECT_EQ(probe->opened, 1);
    app->Step(kFrame);
    EXPECT_EQ(probe->opened, 2);
    EXPECT_EQ(LabelText(), "+50");
    EXPECT_EQ(toasts->Queue()->QueueCount(), 0u);
}

TEST_F(ToastsTest, AnUpdateWhileTheIconLoadsLandsAfterTheToastOpens) {
    // The fetcher stores its callback instead of calling it, so the test decides when the icon
    // arrives. Until then the toast counts as loading and no open command is sent.
    std::function<void(Engine::UI::SpriteRef)> answer;
    int fetches = 0;
    NotificationImageCache::SetFetcher(
        [&](const std::string&, std::function<void(Engine::UI::SpriteRef)> done) {
            ++fetches;
            answer = std::move(done);
        });
    Start(true);
    Send(IconMessage(100, "https://icons.example/coin.png"));
    app->Step(kFrame);
    EXPECT_TRUE(toasts->Queue()->IsNotificationLoading());
    Send(BalanceMessage(50));
    // A newer update replaces the one waiting.
    Send(BalanceMessage(25));
    EXPECT_EQ(probe->opened, 0);

    auto icon = Engine::UI::Sprite::Create("coin", {64, 64});
    ASSERT_TRUE(answer);
    answer(icon);
    app->Step(kFrame);
    EXPECT_EQ(probe->opened, 1);
    // One frame opens the toast and a further one lets the waiting update land on it. The label
    // reads 100 + 50 + 25 = 175: the replaced update's 50 is not lost, since the newer one carries
    // the running sum.
    app->Step(kFrame);
    EXPECT_EQ(LabelText(), "+175");
    EXPECT_EQ(Toast()->_iconImage->GetSprite(), icon);

    // The same address again comes from the cache.
    Toast()->CloseNotification();
    Send(IconMessage(5, "https://icons.example/coin.png"));
    app->Step(kFrame);
    app->Step(kFrame);
    // The second toast opened with the same address and the fetcher was not asked again, so the
    // count is still the one from the first load.
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(probe->opened, 2);
}

// Three icon addresses that yield no picture. The first goes to a fetcher that never calls back
// and is given up after a wait, while the other two have schemes that are refused before any
// fetch. In the first two cases the toast still opens.
TEST_F(ToastsTest, AnIconThatNeverAnswersOrIsNotHttpGivesTheDefaultIcon) {
    std::vector<std::string> fetched;
    NotificationImageCache::SetFetcher(
        [&](const std::string& url, std::function<void(Engine::UI::SpriteRef)>) { fetched.push_back(url); });
    Start(false);
    Send(IconMessage(1, "http://icons.example/stall.png"));
    // The fetcher has dropped its callback, so nothing but the timeout can end the loading. The
    // toast is still held back at 4.5 s and open at 5.5 s, which puts the default wait between the
    // two.
    Seconds(4.5f);
    EXPECT_EQ(probe->opened, 0);
    Seconds(1.0f);
    EXPECT_EQ(probe->opened, 1);
    ASSERT_NE(Toast(), nullptr);
    EXPECT_EQ(Toast()->_iconImage->GetSprite(), Toast()->_defaultIcon);

    Toast()->CloseNotification();
    Send(IconMessage(2, "file:///etc/passwd"));
    app->Step(kFrame);
    app->Step(kFrame);
    EXPECT_EQ(probe->opened, 2);
    // The list still holds just the first address: the file address was turned down before the
    // fetcher was called, and the error line below is its visible trace.
    EXPECT_EQ(fetched, std::vector<std::string>{"http://icons.example/stall.png"});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load icon from URL: file:///etc/passwd"));

    // The server's address is written to the log escaped: it cannot forge a line.
    Toast()->CloseNotification();
    Send(IconMessage(3, "ftp://x\nFailed to load icon from URL: forged"));
    app->Step(kFrame);
    // The search text has a backslash followed by n where the address had a real line break. The
    // loop after it then looks through each entry logged so far for a raw break.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load icon from URL: ftp://x\\nFailed"));
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;
}

// With the setting at 1 s the toast is still waiting at 0.75 s and open at 1.25 s. Under the
// default wait it would not have opened by then.
TEST_F(ToastsTest, TheIconWaitIsTheMetaSetting) {
    NotificationImageCache::SetFetcher([](const std::string&, std::function<void(Engine::UI::SpriteRef)>) {});
    service->Settings()->notificationIconTimeoutSeconds = 1.0f;
    Start(false);
    Send(IconMessage(1, "https://icons.example/stall.png"));
    Seconds(0.75f);
    EXPECT_EQ(probe->opened, 0);
    Seconds(0.5f);
    EXPECT_EQ(probe->opened, 1);
}

// Forty icons go in, more than the cache keeps, so the count stops at MAX_IMAGES. The first
// address has been dropped and the last is still found.
TEST(NotificationImageCacheTest, KeepsOnlyTheNewestIcons) {
    NotificationImageCache::Reset();
    for (int i = 0; i < 40; ++i)
        NotificationImageCache::AddImage("https://i/" + std::to_string(i),
                                         Engine::UI::Sprite::Create("s", {1, 1}));
    EXPECT_EQ(NotificationImageCache::Count(), NotificationImageCache::MAX_IMAGES);
    Engine::UI::SpriteRef image;
    EXPECT_FALSE(NotificationImageCache::TryGetImage("https://i/0", image));
    EXPECT_TRUE(NotificationImageCache::TryGetImage("https://i/39", image));
    for (const char* url : {"ftp://i/x", "file:///x", "javascript:x", "https://", ""})
        EXPECT_FALSE(NotificationImageCache::IsFetchableUrl(url)) << url;
    EXPECT_TRUE(NotificationImageCache::IsFetchableUrl("HTTPS://i/x"));
    NotificationImageCache::Reset();
}

// No frame runs between the 70 sends, so no toast opens and the updates pile up as pending. Their
// number stops at MAX_PENDING_UPDATES instead of growing with the messages.
TEST_F(ToastsTest, PendingBalanceUpdatesAreBounded) {
    Start(true);
    for (int i = 0; i < 70; ++i)
        Send(BalanceMessage(1));
    EXPECT_EQ(toasts->BalanceHandler()->PendingCount(), BalanceUpdateHandler::MAX_PENDING_UPDATES);
}

TEST_F(ToastsTest, DisabledToastsDoNotEvenSubscribe) {
    toasts->Initialize(service.get(), false);
    Send(BalanceMessage(100));
    app->Step(kFrame);
    EXPECT_EQ(probe->opened, 0);
    // With toasts disabled there is not even a queue, so code that asks the manager for one has to
    // expect null.
    EXPECT_EQ(toasts->Queue(), nullptr);
}

// Swipes up by this many units, one past the dismissing threshold and one short of it.
struct SwipeCase {
    float up;
    bool hides;
};
constexpr SwipeCase kSwipes[] = {{120, true}, {80, false}};

// Calls the drag handlers directly, without the event system, to test the threshold alone. The
// distance is taken from the pointer's delta, so 120 up dismisses and 80 up lets the toast glide
// back.
TEST_F(ToastsTest, SwipeUpPastTheThresholdDismisses) {
    for (const SwipeCase& c : kSwipes) {
        Start(false);
        Send(BalanceMessage(1));
        app->Step(kFrame);
        Seconds(0.5f);
        auto* toast = Toast();
        ASSERT_NE(toast, nullptr);
        Engine::UI::PointerEventData pointer;
        toast->OnBeginDrag(pointer);
        pointer.delta = {0, c.up};
        toast->OnDrag(pointer);
        toast->OnEndDrag(pointer);
        EXPECT_EQ(toast->IsHiding(), c.hides) << c.up;
        if (!c.hides) {
            Seconds(0.375f);
            EXPECT_FLOAT_EQ(toast->_notificationRect->GetAnchoredPosition().y, toast->OriginalPosition().y);
            // The wait restarted from the full 2 s.
            Seconds(1.5f);
            // This is 1.875 s after the release and more than 2.375 s after the opening. A wait
            // that had merely gone on from the opening would have hidden the toast by now.
            EXPECT_FALSE(toast->IsHiding());
        }
        Seconds(3.0f);
        EXPECT_FALSE(toasts->Queue()->IsShowingNotification()) << c.up;
    }
}

// The same swipes by the pointer through the event system: a release after a drag is no tap.
TEST_F(ToastsTest, ASwipeOnTheScreenDismissesOnlyPastTheThreshold) {
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    for (const SwipeCase& c : kSwipes) {
        Start(false);
        Send(BalanceMessage(1));
        Seconds(0.5f);
        auto* toast = Toast();
        ASSERT_NE(toast, nullptr);
        const float rest = toast->_notificationRect->GetAnchoredPosition().y;
        const Engine::Vector2 at =
            Engine::UI::RectTransformUtility::ScreenRect(toast->_notificationRect.Get()).Center();
        Engine::Input::InjectPointerDown(at.x, at.y);
        app->Step(kFrame);
        // The pointer climbs in quarters, 30 pixels a frame for 120 and 20 for 80, and the toast
        // follows it one to one. After the last step it stands exactly `up` above its resting
        // place.
        for (int step = 1; step <= 4; ++step) {
            Engine::Input::InjectPointerMove(at.x, at.y + c.up * static_cast<float>(step) / 4);
            app->Step(kFrame);
        }
        EXPECT_FLOAT_EQ(toast->_notificationRect->GetAnchoredPosition().y, rest + c.up) << c.up;
        Engine::Input::InjectPointerUp(at.x, at.y + c.up);
        app->Step(kFrame);
        EXPECT_EQ(toast->IsHiding(), c.hides) << c.up;
        EXPECT_EQ(CountLines("log: NotificationManager: Notification clicked"), 0) << c.up;
        // Half a second covers both outcomes: the 0.3 s slide-out of the dismissed toast and the
        // glide back of the other. The position is read just for the latter, as the dismissed
        // toast's panel has closed.
        Seconds(0.5f);
        EXPECT_EQ(toasts->Queue()->IsShowingNotification(), !c.hides) << c.up;
        if (!c.hides) {
            EXPECT_FLOAT_EQ(toast->_notificationRect->GetAnchoredPosition().y, rest);
        }
        Seconds(3.0f);
        EXPECT_FALSE(toasts->Queue()->IsShowingNotification()) << c.up;
    }
}

// Upward is the single direction the toast follows. A drag of 60 down leaves it exactly at rest,
// without a partial or springy move.
TEST_F(ToastsTest, ADragDownDoesNotMoveTheToast) {
    Start(false);
    Send(BalanceMessage(1));
    app->Step(kFrame);
    Seconds(0.5f);
    auto* toast = Toast();
    ASSERT_NE(toast, nullptr);
    const float rest = toast->_notificationRect->GetAnchoredPosition().y;
    Engine::UI::PointerEventData pointer;
    toast->OnBeginDrag(pointer);
    pointer.delta = {0, -60};
    toast->OnDrag(pointer);
    EXPECT_FLOAT_EQ(toast->_notificationRect->GetAnchoredPosition().y, rest);
}

// A missing countdown, a zero and a negative value all fall back to 2 s. A positive value is taken
// as seconds, so 5 gives 5.
TEST(NotificationFactoryTest, DisplayTimeComesFromTheCountdown) {
    struct Case {
        int timer;
        bool present;
        float seconds;
    };
    for (const Case& c : {Case{0, false, 2}, Case{0, true, 2}, Case{-3, true, 2}, Case{5, true, 5}}) {
        InGameMessage message;
        if (c.present) message.mutable_countdown_timer()->set_value(c.timer);
        EXPECT_FLOAT_EQ(NotificationFactory::GetAutoHideDelay(message), c.seconds) << c.timer;
    }
}

// Small amounts are grouped by thousands (12,345) and large ones shortened (123456 becomes
// "123K"). The plus sign belongs to the template, not to the number format.
TEST(NotificationFactoryTest, BalanceTextsAndColours) {
    EXPECT_EQ(NotificationFactory::FormatBalanceUpdateText("+{CoinsAdded} coins", 12345), "+12,345 coins");
    const std::string big = NotificationFactory::FormatBalanceUpdateText("+{CoinsAdded}", 123456);
    EXPECT_EQ(big, "+123K");
    EXPECT_EQ(NotificationFactory::FormatBalanceSummaryText("{Coins} (+{CoinsAdded})", 999, 25), "999 (+25)");
    EXPECT_EQ(NotificationFactory::FormatCustomSummaryText(500), "You have 500 Coins");

    InGameMessage message;
    message.mutable_text_color()->set_value("#FF0000");
    message.mutable_background_color()->set_value("not a colour");
    NotificationFactory factory;
    auto data = factory.CreateDefaultNotification(message);
    // A readable colour is used as given, with full alpha. One that cannot be parsed gives white
    // instead of failing the whole notification.
    EXPECT_EQ(data->textColor, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(data->backgroundColor, (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(data->panelName, "PanelTNNotification");
    Engine::Color color;
    EXPECT_TRUE(NotificationFactory::TryParseColor("#0f08", color));
    // In the short form each digit is doubled, so the alpha digit 8 becomes 0x88 = 136 of 255.
    // Names such as "blue" parse as well, while five digits fit no form and are refused.
    EXPECT_FLOAT_EQ(color.a, 136.0f / 255.0f);
    EXPECT_TRUE(NotificationFactory::TryParseColor("blue", color));
    EXPECT_FALSE(NotificationFactory::TryParseColor("#12345", color));
}

// With frames of 0.125 s the toast is up at 1.875 s and hiding at 2.125 s, which brackets the 2 s
// display time. The second half holds the pointer down on a new toast for 3 s, well past that
// time.
TEST_F(ToastsTest, AnUntouchedToastHidesAfterItsDisplayTimeAndAPressHoldsIt) {
    Start(false);
    Send(BalanceMessage(100));
    // The wait runs from the opening, during the slide-in too.
    Seconds(1.875f);
    ASSERT_NE(Toast(), nullptr);
    EXPECT_FALSE(Toast()->IsHiding());
    Seconds(0.25f);
    ASSERT_NE(Toast(), nullptr);
    EXPECT_TRUE(Toast()->IsHiding());
    // The slide-out takes 0.3 s, then the toast is dismissed and its panel closed.
    Seconds(0.375f);
    EXPECT_FALSE(toasts->Queue()->IsShowingNotification());
    EXPECT_EQ(Toast(), nullptr);

    // A press stops the wait for as long as it is held.
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Send(BalanceMessage(5));
    Seconds(0.5f);
    auto* toast = Toast();
    ASSERT_NE(toast, nullptr);
    const Engine::Vector2 at =
        Engine::UI::RectTransformUtility::ScreenRect(toast->_notificationRect.Get()).Center();
    Engine::Input::InjectPointerDown(at.x, at.y);
    Seconds(3.0f);
    EXPECT_FALSE(toast->IsHiding());
    EXPECT_TRUE(toasts->Queue()->IsShowingNotification());
    Engine::Input::InjectPointerUp(at.x, at.y);
    app->Step(kFrame);
}

TEST_F(ToastsTest, ATapOnTheToastRunsItsClickOnceAndHidesIt) {
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    // The click starts the companion app, and the simulated device needs the package installed for
    // that. Its list of started apps then shows whether the click ran once or twice.
    Externals::AndroidRuntime::Local()->Install(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    Start(false);
    InGameMessage message;
    message.set_type(tessorin::gameapi::messaging::CASHOUT_READY);
    message.set_body_text("Your cash-out is ready");
    message.mutable_background_color()->set_value("#102030");
    message.mutable_text_color()->set_value("#FFFFFF");
    // A display time of 10 s makes sure that the hiding seen after the tap comes from the tap and
    // not from the toast's own wait.
    message.mutable_countdown_timer()->set_value(10);
    Send(std::make_shared<InGameMessage>(message));
    Seconds(0.5f);
    auto* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(LabelText(), "Your cash-out is ready");
    EXPECT_EQ(toast->_backgroundImage->GetColor(),
              (Engine::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}));

    const Engine::Vector2 at =
        Engine::UI::RectTransformUtility::ScreenRect(toast->_notificationRect.Get()).Center();
    Engine::Input::InjectPointerDown(at.x, at.y);
    app->Step(kFrame);
    Engine::Input::InjectPointerUp(at.x, at.y);
    app->Step(kFrame);
    EXPECT_EQ(CountLines("log: NotificationManager: Notification clicked"), 1);
    EXPECT_EQ(Externals::AndroidRuntime::Local()->Started().size(), 1u);
    EXPECT_TRUE(toast->IsHiding());
    // Gone after the slide-out, long before its own 10 s.
    Seconds(0.5f);
    EXPECT_FALSE(toasts->Queue()->IsShowingNotification());
    EXPECT_EQ(Toast(), nullptr);
    EXPECT_EQ(Externals::AndroidRuntime::Local()->Started().size(), 1u);
}

// Pixels of the frame inside a screen rectangle that pass a test.
int CountPixels(const Engine::Bitmap& frame, const Engine::Rect& screen, bool (*test)(Engine::Color32)) {
    const float sx = static_cast<float>(frame.Width()) / static_cast<float>(Engine::Screen::Width());
    const float sy = static_cast<float>(frame.Height()) / static_cast<float>(Engine::Screen::Height());
    int count = 0;
    for (float y = screen.y; y < screen.y + screen.height; y += 1.0f)
        for (float x = screen.x; x < screen.x + screen.width; x += 1.0f)
            count += test(frame.GetPixelAtScreen(x * sx, y * sy)) ? 1 : 0;
    return count;
}

// The balance toast drawn headless, as the player sees it at rest: its text inked on its white
// ground at the top of the screen.
TEST_F(ToastsTest, RenderedBalanceToastShowsItsCoins) {
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    // A grey screen: white is the toast's ground, black its text.
    Engine::Renderer::SetBackground({0.5f, 0.5f, 0.5f, 1});
    // The server's icon, a red picture, drawn where the toast's icon stands.
    auto red = std::make_shared<Engine::Bitmap>(8, 8, Engine::Color32{230, 20, 20, 255});
    // This fetcher answers inside the call, so the icon is there at once. The picture's red is too
    // bright in one channel for the ink test and too dark in two for the ground test, so the icon
    // adds to neither count.
    NotificationImageCache::SetFetcher(
        [red](const std::string& url, std::function<void(Engine::UI::SpriteRef)> done) {
            done(Engine::UI::Sprite::FromPixels(url, red));
        });
    Start(true);
    Send(IconMessage(100, "https://icons.example/red.png", "+{CoinsAdded} coins!"));
    Seconds(0.25f);
    Send(BalanceMessage(50, 1000, "+{CoinsAdded} coins!"));
    Seconds(0.5f);
    auto* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(LabelText(), "+150 coins!");
    const Engine::Rect area = Engine::UI::RectTransformUtility::ScreenRect(toast->_notificationRect.Get());
    EXPECT_GT(area.y, Engine::Screen::Height() * 0.7f) << "at the top of the screen";

    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    EXPECT_TRUE(frame.SavePng(::testing::TempDir() + "toast_balance.png"));
    const int ground =
        CountPixels(frame, area, [](Engine::Color32 p) { return p.r > 240 && p.g > 240 && p.b > 240; });
    const int ink =
        CountPixels(frame, area, [](Engine::Color32 p) { return p.r < 90 && p.g < 90 && p.b < 90; });
    EXPECT_GT(ground, static_cast<int>(area.width * area.height / 3)) << "the toast's white ground";
    EXPECT_GT(ink, 50) << "the text \"+150 coins!\"";
    const Engine::Rect iconArea =
        Engine::UI::RectTransformUtility::ScreenRect(toast->_iconImage->GetRectTransform());
    const int iconRed =
        CountPixels(frame, iconArea, [](Engine::Color32 p) { return p.r > 200 && p.g < 60 && p.b < 60; });
    EXPECT_GT(iconRed, static_cast<int>(iconArea.width * iconArea.height * 0.9f)) << "the icon's own pixels";

    // Once it is gone, nothing of it is left there.
    Seconds(3.0f);
    ASSERT_EQ(Toast(), nullptr);
    const Engine::Bitmap after = Engine::Renderer::RenderFrame();
    // Compared with a tenth of the earlier ink rather than with zero, which leaves room for a few
    // dark pixels that are not the toast's.
    EXPECT_LT(CountPixels(after, area, [](Engine::Color32 p) { return p.r < 90 && p.g < 90 && p.b < 90; }),
              ink / 10);
}

} // namespace
