// The expiry toast through its real template, on the studio app's remote values: its texts,
// sound, vibration and display time, the capped wait for its opening, and the player's gestures
// through the event system.

#include "kit/booster/NotificationsPopup.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "Externals/DeviceVibrator.h"
#include "KitAppTesting.h"
#include "KitAppTesting.h"
#include "kit/app/FelsorApp.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "kit/booster/SwipeToClose.h"
#include "kit/booster/TessoMeta.h"
#include "kit/booster/TessoMetaContainer.h"
#include "kit/booster/TessoMetaTemplates.h"
#include "kit/remoteconfig/RemoteGameConfig.h"

namespace {

using FelsorSDK::TessoMeta::NotificationsPopup;
using FelsorSDK::TessoMeta::SwipeToClose;

// Seconds of game time per step, so 20 steps make one second and Step(10) is half a second.
constexpr float kFrame = 0.05f;

// Holds the application, the remote values and their config for one test. Values are normally set
// before LoadToast or BindRemoteValues, but a Set made after binding must still reach the toast:
// SwitchesDecideWhatOpenDoes flips the switches on a toast that is already loaded.
class NotificationsPopupTest : public ::testing::Test {
protected:
    NotificationsPopupTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        // The gesture test works out its press point from this size, so the two must change
        // together.
        Engine::Screen::SetSize(1080, 1920);
        // The vibrator's record of calls is static and outlives a test; it is cleared so that
        // checks on Calls() see only this test's vibrations.
        Externals::DeviceVibrator::Reset();
        config = Engine::ScriptableObject::CreateInstance<FelsorSDK::RemoteConfig::RemoteGameConfig>();
    }
    ~NotificationsPopupTest() override {
        // The application goes first, while stderr is still off, so messages logged during its
        // teardown stay silent too.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // T decides which RemoteValue is built, so the argument's type matters: 0.2f gives a float and
    // false a bool. Texts are passed as std::string because a bare literal would make T a const
    // char*.
    template <class T> void Set(const std::string& key, T value) {
        values.Set(key, TessorinSDK::RemoteValue(value));
    }

    // The studio app's remote values bound (its own start-up does not run here).
    void BindRemoteValues() {
        config->Init(values);
        KitAppTesting::SleepingAppWith(config);
    }
    // The toast from its template under a screen canvas, as the host places it, with the scene's
    // event system.
    NotificationsPopup* LoadToast() {
        BindRemoteValues();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        auto* canvas = Engine::UI::CreateUIObject("Container")->AddComponent<Engine::UI::Canvas>();
        FelsorSDK::TessoMeta::RegisterNotificationsPopupTemplate();
        NotificationsPopup* toast = NotificationsPopup::Load(true);
        EXPECT_NE(toast, nullptr);
        toast->GetTransform()->SetParent(canvas->GetTransform(), false);
        Step(2);
        return toast;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }
    static std::string State(NotificationsPopup* toast) { return toast->_animator->CurrentState(); }

    std::unique_ptr<Engine::Application> app;
    TessorinSDK::GameVariables values;
    std::shared_ptr<FelsorSDK::RemoteConfig::RemoteGameConfig> config;
};

// A configured time of 0.2 s is raised to a full second, and that second starts only when the
// opening animation has ended. The toast must therefore close openLength + 1 s after Open, give or
// take frame rounding.
TEST_F(NotificationsPopupTest, AShortShowingTimeGivesOneSecondAfterTheOpening) {
    Set(NotificationsPopup::REMOTE_NOTIFICATION_SHOWING_TIME, 0.2f);
    Set(NotificationsPopup::REMOTE_NOTIFICATION_TTILE, std::string("Boost over"));
    NotificationsPopup* toast = LoadToast();
    toast->Open();
    EXPECT_EQ(State(toast), "Open");
    EXPECT_EQ(toast->_notificationTitle->GetText(), "Boost over");
    // Only the title was set, so this is the text used when the remote values hold none.
    EXPECT_EQ(toast->_notificationText->GetText(), "Reactivate now to keep your boost going!");
    EXPECT_TRUE(toast->_notificatiomSound->IsPlaying());
    EXPECT_FALSE(Externals::DeviceVibrator::Calls().empty()) << "the haptic notice";

    const float openLength = toast->_animator->StateLength("Open");
    ASSERT_GT(openLength, 0.0f);
    float elapsed = 0.0f;
    // The 10 s cap ends the loop if the toast never closes; the state check below then fails
    // instead of the test hanging.
    while (State(toast) == "Open" && elapsed < 10.0f) {
        Step();
        elapsed += kFrame;
    }
    EXPECT_EQ(State(toast), "Close");
    // The small tolerance absorbs the rounding from adding 0.05f many times. The upper limit
    // allows two frames (0.1 s), since a close can only be seen at a frame's end.
    EXPECT_GE(elapsed, openLength + 1.0f - 1e-3f);
    EXPECT_LE(elapsed, openLength + 1.0f + 2 * kFrame);
    EXPECT_FALSE(toast->IsShowing());
}

// Both blocks use the same toast. As the disabled Open must do nothing, the empty vibration record
// in the second block covers both calls.
TEST_F(NotificationsPopupTest, SwitchesDecideWhatOpenDoes) {
    NotificationsPopup* toast = nullptr;
    {
        SCOPED_TRACE("disabled: nothing");
        Set(NotificationsPopup::REMOTE_NOTIFICATION_ENABLED, false);
        toast = LoadToast();
        toast->Open();
        EXPECT_FALSE(toast->IsShowing());
        EXPECT_NE(State(toast), "Open");
    }
    {
        SCOPED_TRACE("no sound, no vibration, one showing at a time");
        Set(NotificationsPopup::REMOTE_NOTIFICATION_ENABLED, true);
        Set(NotificationsPopup::REMOTE_NOTIFICATION_SOUND, false);
        Set(NotificationsPopup::REMOTE_NOTIFICATION_VIBRATION, false);
        toast->Open();
        ASSERT_TRUE(toast->IsShowing());
        EXPECT_FALSE(toast->_notificatiomSound->IsPlaying());
        EXPECT_TRUE(Externals::DeviceVibrator::Calls().empty());
        // Moves the animation away from its start, so a second Open that restarted it would change
        // the normalized time. No frame runs between the two readings, which is why they can be
        // compared for exact equality.
        Step(3);
        const float before = toast->_animator->CurrentNormalizedTime();
        toast->Open();
        EXPECT_EQ(toast->_animator->CurrentNormalizedTime(), before) << "not opened again while it shows";
    }
}

// The toast is built by hand with an animator that knows only "Close", and with no title, text or
// sound assigned. Waiting for an "Open" state that never comes must not leave the toast showing
// for good.
TEST_F(NotificationsPopupTest, AMissingOpenStateStillClosesAndTheNextOpenWorks) {
    Set(NotificationsPopup::REMOTE_NOTIFICATION_SHOWING_TIME, 1.0f);
    BindRemoteValues();
    auto* object = Engine::GameObject::Create("Toast");
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->AddState("Close", 0.3f);
    auto* toast = object->AddComponent<NotificationsPopup>();
    toast->_animator = animator;
    Step();
    toast->Open();
    ASSERT_TRUE(toast->IsShowing());
    // The capped wait (no state: the margin alone), then the display time.
    const int bound = static_cast<int>((NotificationsPopup::OPEN_WAIT_MARGIN + 1.0f) / kFrame) + 3;
    // The display second alone takes 20 steps of 0.05 s and the margin adds its share; the three
    // extra steps cover the truncation to int and the frame borders.
    for (int i = 0; i < bound && toast->IsShowing(); ++i)
        Step();
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_EQ(animator->CurrentState(), "Close");
    toast->Open();
    EXPECT_TRUE(toast->IsShowing()) << "the next expiry shows again";
}

// Sends real pointer input through the event system and reads the outcome from the animator state.
// Each swipe direction has its own closing state, while a tap uses the plain "Close".
TEST_F(NotificationsPopupTest, ThePlayersGesturesThroughTheEventSystem) {
    NotificationsPopup* toast = LoadToast();
    struct Case {
        const char* name;
        Engine::Vector2 move; // from the press; none: a tap
        std::string state;    // the animator's state after the release
        bool showing;
    };
    // Positive y is up. The larger part of the move decides the direction, so {20, 120} closes
    // upward although it also drifts right, and {20, -120} counts as down, which does not close.
    // {60, 60} is too short on either axis.
    const std::vector<Case> cases = {
        {"120 px mostly down stays", {20, -120}, "Open", true},
        {"120 px mostly up closes upward", {20, 120}, "CloseSwipeUp", false},
        {"left", {-120, 10}, "CloseSwipeLeft", false},
        {"right", {120, -10}, "CloseSwipeRight", false},
        {"short of the threshold", {60, 60}, "Open", true},
        {"a tap closes and opens the offer", {0, 0}, "Close", false},
    };
    // The card's centre: 60 px under the top, 260 px high, in the middle.
    const Engine::Vector2 press(540, 1920 - 60 - 130);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on the same toast, reused as the host reuses it.
        toast->Close();
        // Gives the closing half a second to run before the toast is opened for the next case.
        Step(10);
        toast->Open();
        Step(10);
        ASSERT_EQ(State(toast), "Open");
        Engine::Input::InjectPointerDown(press.x, press.y);
        // Injected input is handled during a step, so press, moves and release each get a frame of
        // their own.
        Step();
        // A tap injects no move at all; press and release then share one point.
        if (c.move.x != 0 || c.move.y != 0) {
            // The drag takes two moves. For {20, 120} the pointer goes from (540, 1730) to (550,
            // 1790) and then to (560, 1850).
            Engine::Input::InjectPointerMove(press.x + c.move.x / 2, press.y + c.move.y / 2);
            Step();
            Engine::Input::InjectPointerMove(press.x + c.move.x, press.y + c.move.y);
            Step();
        }
        Engine::Input::InjectPointerUp(press.x + c.move.x, press.y + c.move.y);
        Step();
        EXPECT_EQ(State(toast), c.state);
        EXPECT_EQ(toast->IsShowing(), c.showing);
    }
}

// The toast as the player meets it: the host's own, under its container, tapped through the
// event system; the host's real offer opens, or its confirmation while a boost runs.
TEST_F(NotificationsPopupTest, ATapOnTheHostsToastOpensTheOfferOrDuringABoostTheConfirmation) {
    using namespace FelsorSDK::TessoMeta;
    Set("coin_booster_enabled", true);
    BindRemoteValues();
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    RegisterTessoMetaTemplates();
    float now = 100.0f;
    // Keeps the answer callback of the host's fetch, so the test decides when the configuration
    // arrives and what it says.
    std::function<void(std::optional<std::string>)> pending;
    TessoMeta::Links links;
    // This clock stands at 100 however many frames are stepped, so no time passes for the boost
    // started in the second case.
    links.handler.clock = [&now] { return now; };
    links.handler.fetch = [&pending](const std::string&,
                                     std::function<void(std::optional<std::string>)> answer) {
        pending = std::move(answer);
    };
    links.handler.reportStart = [](const std::string&, float) {};
    links.handler.reportEnd = [](const std::string&) {};
    links.handler.newSessionId = [] { return std::string("toast-boost"); };
    links.sdkInitialized = [] { return true; };
    links.statusComplete = [] { return true; };
    TessoMeta::SetLinks(std::move(links));
    TessoMeta::InitializeService();
    ASSERT_TRUE(TessoMeta::KitEnabled());
    TessoMeta* host = TessoMeta::instance();
    // Allows up to two seconds of frames for the host to make its fetch; the assertion after the
    // loop reports it if none came.
    for (int i = 0; i < 40 && !pending; ++i)
        Step();
    ASSERT_TRUE(pending) << "the host fetched its configuration";
    // The exchange empties pending before the answer runs. A new fetch made from inside the answer
    // would then be kept, and would not destroy the function being called.
    std::exchange(pending, nullptr)("30,600");
    ASSERT_TRUE(host->GetCoinBoosterHandler()->IsOn());
    NotificationsPopup* toast = host->GetNotificationsPopup();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetTransform()->GetParent(), host->GetMetaContainer()->OriginToSpawn());

    struct Case {
        const char* name;
        bool boost;
        bool offer, confirmation;
    };
    const std::vector<Case> cases = {
        {"no boost: the offer", false, true, false},
        {"a boost running: the confirmation", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boost is never taken off again, so the row that starts it has to stay last.
        if (c.boost) host->GetCoinBoosterHandler()->AddBoosterData();
        toast->Open();
        // Waits for the opening animation to finish, for at most 40 frames, so the card's
        // rectangle is measured where the card comes to rest.
        for (int i = 0; i < 40 && toast->_animator->CurrentNormalizedTime() < 1.0f; ++i)
            Step();
        ASSERT_EQ(State(toast), "Open");
        const Engine::Rect card = Engine::UI::RectTransformUtility::ScreenRect(
            Engine::UI::RequireRectTransform(toast->_swipeToClose->GetGameObject()));
        const float x = card.x + card.width / 2, y = card.y + card.height / 2;
        Engine::Input::InjectPointerDown(x, y);
        Step();
        Engine::Input::InjectPointerUp(x, y);
        Step();
        EXPECT_EQ(State(toast), "Close");
        EXPECT_EQ(CoinBoosterPopup::IsActive, c.offer);
        EXPECT_EQ(CoinBoosterConfirmationPopup::IsActive, c.confirmation);
        if (c.offer) {
            EXPECT_TRUE(host->GetCoinBoosterPopup()->IsActiveOnScene());
        }
        // The first row leaves the offer open, and its static flag would fail the second row,
        // which expects it to be false.
        if (CoinBoosterPopup::IsActive) host->GetCoinBoosterPopup()->Hide();
        Step(10);
    }
    // The links refer to the locals now and pending, so the host is disposed while both still
    // exist.
    host->Dispose();
}

// Calls the gesture's handlers directly, without an event system, to pin the exact threshold and
// the rule that one showing closes at most once.
TEST(SwipeToCloseTest, ThresholdDirectionsAndOneCloseUntilDisabled) {
    Engine::Application app;
    app.Start();
    auto* gesture = Engine::UI::CreateUIObject("Toast")->AddComponent<SwipeToClose>();
    std::vector<std::string> heard;
    gesture->OnSwipeUp.AddListener(Engine::Delegate<void()>([&] { heard.push_back("up"); }));
    gesture->OnSwipeLeft.AddListener(Engine::Delegate<void()>([&] { heard.push_back("left"); }));
    gesture->OnSwipeRight.AddListener(Engine::Delegate<void()>([&] { heard.push_back("right"); }));
    gesture->OnClicked.AddListener(Engine::Delegate<void()>([&] { heard.push_back("tap"); }));
    // Sends press, drag and release but no click, so a zero move is silent here; taps are sent
    // separately at the end.
    auto drag = [&](Engine::Vector2 to) {
        Engine::UI::PointerEventData data;
        data.position = {500, 500};
        gesture->OnPointerDown(data);
        data.position = Engine::Vector2(500, 500) + to;
        data.dragging = true;
        gesture->OnDrag(data);
        gesture->OnPointerUp(data);
    };
    struct Case {
        Engine::Vector2 move;
        std::vector<std::string> heard;
    };
    // 99.9 is too short and 100 is enough. Downward never closes, even at 150. When both axes are
    // equal, as in {100, 100}, the sideways direction wins.
    const std::vector<Case> cases = {
        {{0, 99.9f}, {}},      {{0, 100}, {"up"}}, {{0, -150}, {}},
        {{-100, 0}, {"left"}}, {{0, 0}, {}},       {{100, 100}, {"right"}},
    };
    for (const Case& c : cases) {
        // Hidden and shown again between cases, as the toast is.
        gesture->SetEnabled(false);
        gesture->SetEnabled(true);
        heard.clear();
        drag(c.move);
        EXPECT_EQ(heard, c.heard) << c.move.x << "," << c.move.y;
        // A row that heard nothing has not closed the toast, so the further swipe of 300 would
        // rightly be heard and must not be tried.
        if (c.heard.empty()) continue;
        // Once closing, nothing more in this showing.
        drag({0, 300});
        Engine::UI::PointerEventData release;
        gesture->OnPointerClick(release);
        EXPECT_EQ(heard, c.heard) << "closes once per showing";
    }
    // The last row ended in a swipe, after which clicks are ignored; disabling and enabling starts
    // a new showing for the tap.
    gesture->SetEnabled(false);
    gesture->SetEnabled(true);
    heard.clear();
    Engine::UI::PointerEventData tap;
    tap.position = {500, 500};
    gesture->OnPointerDown(tap);
    gesture->OnPointerUp(tap);
    gesture->OnPointerClick(tap);
    // The second click falls in the same showing and must add no second "tap".
    gesture->OnPointerClick(tap);
    EXPECT_EQ(heard, std::vector<std::string>{"tap"});
}

} // namespace
