/*
 * Runs the standard panels against a real manager in an engine application that is stepped by
 * hand. The fixture builds the panel canvas on an event object and a fake core, then stops the
 * game clock so that waits measured in seconds can only pass in real time. Tests send commands
 * through the event object, step frames, and read the results from the manager's opened list, the
 * controllers' fields and the callback records kept in the fixture. LoadingView is tested apart,
 * with an application of its own whose game clock runs.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "core/root/SdkBoot.h"
#include "core/startup/CoreService.h"
#include "core/ui/AnimationTween.h"
#include "core/ui/LoadingView.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanelNoInternetController.h"
#include "core/ui/UIPanelPreAdLoadingController.h"
#include "core/ui/UITestPanelController.h"

namespace {

using namespace TessorinSDK;

// Answers connection queries as the test says: at once, later by hand, or by throwing.
class FakeCore : public CoreService {
public:
    // Online and Offline answer inside the query call itself, so a panel can be told to close
    // while it is still being opened. Hold stores the callback until Answer, and Throw leaves the
    // call without ever answering.
    enum class Mode { Online, Offline, Hold, Throw };
    Mode mode = Mode::Offline;
    int queries = 0;
    std::vector<float> queryTimes; // real seconds
    // Filled only in Hold mode, in the order of the queries. The callbacks may outlive the opening
    // that made them, which is what the late answer test needs.
    std::vector<std::function<void(bool)>> pending;

    void GetInternetConnectionStatus(std::function<void(bool)> onResult) override {
        ++queries;
        queryTimes.push_back(Engine::Time::RealtimeSinceStartup());
        switch (mode) {
        case Mode::Online:
            onResult(true);
            break;
        case Mode::Offline:
            onResult(false);
            break;
        case Mode::Hold:
            pending.push_back(std::move(onResult));
            break;
        case Mode::Throw:
            throw std::runtime_error("probe broke");
        }
    }
    // Gives the same answer to each held query and leaves none waiting, so a callback runs once at
    // most.
    void Answer(bool online) {
        // The list is moved out before the loop because a callback may query again: in Hold mode
        // that would push into pending and invalidate the iteration. The clear is needed since a
        // moved-from vector has no promised content.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& callback : waiting)
            callback(online);
    }
};

// Each test gets a fresh application, canvas and core, so queries, resumed and outcomes start
// empty. The raw manager pointer belongs to the application and is valid only until the destructor
// resets it.
class StandardPanelsTest : public ::testing::Test {
protected:
    StandardPanelsTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        core = Engine::ScriptableObject::CreateInstance<FakeCore>();
        // The capture has to exist before the canvas is built, or warnings and errors raised
        // during the build would go unseen by the first test.
        buildLog = std::make_unique<Engine::LogCapture>();
        manager = BuildPanelCanvas(events, core.get());
        // Real time only: the panels must not depend on the game's clock.
        Engine::Time::SetTimeScale(0);
        Frames(1);
    }
    ~StandardPanelsTest() override {
        // Members die in reverse order of declaration, which would leave app to the last, after
        // events and core. Resetting it here ends the panels while both still exist, and while
        // stderr is still off.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            app->Step(dt);
    }
    // Rounds to the nearest whole number of frames: 4.75 / 0.125 gives 38 steps, 0.5 gives 4.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Demands both signs of an open panel: an active object and an entry in the manager's list. It
    // looks up by name, which yields the template for a panel that is not reused, so an open copy
    // of PanelTest does not count here.
    bool IsOpen(const std::string& name) {
        UIPanel* panel = manager->GetPanelByName(name);
        return panel && panel->GetGameObject()->ActiveSelf() &&
               std::find(manager->_openedContainers.begin(), manager->_openedContainers.end(),
                         Engine::Ref<UIPanel>(panel)) != manager->_openedContainers.end();
    }
    // With hideOnConnection the panel queries the core by itself on opening and then at intervals;
    // without it, only the retry button does. Each call of onResume adds to resumed, so a double
    // resume shows up as 2.
    std::shared_ptr<UIPanelNoInternetData> NoInternet(bool hideOnConnection) {
        auto data = std::make_shared<UIPanelNoInternetData>();
        data->panelName = "PanelNoInternet";
        data->isHidePanelOnConnection = hideOnConnection;
        data->onResume = [this] { ++resumed; };
        return data;
    }
    // Works whether the panel is open or closed, because this panel is reused and keeps one
    // controller. The panel must exist: the lookup result is dereferenced unchecked.
    UIPanelPreAdLoadingController* PreAd() {
        return dynamic_cast<UIPanelPreAdLoadingController*>(
            manager->GetPanelByName("PanelPreAdLoading")->controller.Get());
    }
    std::string Counter() { return PreAd()->_textCounter->GetText(); }
    // The time is shared by count + 1 numbers, as zero has its turn too: 2 seconds from 3 gives 3,
    // 2, 1, 0 for 0.5 s each. Both callbacks write to outcomes, so one vector shows which came,
    // how often and in what order.
    std::shared_ptr<UIPanelPreAdLoadingData> AdBreak(std::function<bool()> loaded, float seconds = 2.0f,
                                                     int count = 3) {
        auto data = std::make_shared<UIPanelPreAdLoadingData>();
        data->panelName = "PanelPreAdLoading";
        data->getterIsLoaded = std::move(loaded);
        data->onShow = [this] { outcomes.push_back("show"); };
        data->onFail = [this] { outcomes.push_back("fail"); };
        data->timeToShow = seconds;
        data->startingCount = count;
        return data;
    }

    // Since the step is a power of two, sums stay exact: 40 steps make 5 seconds with no drift,
    // and checks just before and after a deadline are reliable.
    static constexpr float kFrame = 0.125f; // exact in binary
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::LogCapture> buildLog;
    std::shared_ptr<UIGameEvent> events;
    std::shared_ptr<FakeCore> core;
    UIManager* manager = nullptr;
    int resumed = 0;
    std::vector<std::string> outcomes;
};

TEST_F(StandardPanelsTest, TheCanvasHoldsTheManagerItsCoversAndTheStandardPanels) {
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(buildLog->Messages(Engine::LogLevel::Warning).empty());
    EXPECT_TRUE(buildLog->Messages(Engine::LogLevel::Error).empty());
    EXPECT_TRUE(buildLog->Messages(Engine::LogLevel::Exception).empty());
    auto* canvas = manager->GetComponent<Engine::UI::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, kPanelCanvasSortingOrder);
    EXPECT_EQ(manager->GetGameObject()->GetScene().Handle(),
              Engine::SceneManager::PersistentScene().Handle());
    // One listener means the manager is enabled and registered once; a second registration would
    // make it handle each command twice.
    EXPECT_EQ(events->ListenerCount(), 1u);
    ASSERT_NE(manager->_backCover.Get(), nullptr);
    EXPECT_NE(manager->_backCover->GetComponent<Engine::UI::Image>(), nullptr);
    EXPECT_FALSE(manager->_backCover->ActiveSelf());
    EXPECT_NE(manager->_frontCover.Get(), nullptr);
    ASSERT_NE(manager->_coverLoading.Get(), nullptr);
    EXPECT_FALSE(manager->_coverLoading->ActiveSelf());

    struct Expect {
        const char* name;
        PanelType type;
        bool reused;
        bool hasBack;
    };
    for (const auto& e : {Expect{"PanelNoInternet", PanelType::PopupModal, true, true},
                          Expect{"PanelPreAdLoading", PanelType::Full, true, false},
                          Expect{"PanelTest", PanelType::Popup, false, false}}) {
        UIPanel* panel = manager->GetPanelByName(e.name);
        ASSERT_NE(panel, nullptr) << e.name;
        EXPECT_EQ(panel->containerType, e.type) << e.name;
        EXPECT_EQ(panel->IsReused, e.reused) << e.name;
        EXPECT_EQ(panel->HasBack, e.hasBack) << e.name;
        EXPECT_NE(panel->controller.Get(), nullptr) << e.name;
        // Only reused panels are themselves shown, so only they must start hidden. PanelTest is a
        // template that is copied on opening, and its active state is not checked.
        if (e.reused) {
            EXPECT_FALSE(panel->GetGameObject()->ActiveSelf()) << e.name;
        }
    }
}

TEST_F(StandardPanelsTest, TheShippedEventAssetLoads) {
    RegisterSdkTypes();
    EXPECT_NE(Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent"), nullptr);
}

TEST_F(StandardPanelsTest, TheBackCoverTapReachesTheManager) {
    events->OpenPanel("PanelNoInternet");
    // The fade of the cover has to finish first. A tap during the fade-in is ignored for any
    // panel, so without the wait the check below would not prove that the modal type refuses it.
    Seconds(0.5f);
    auto* tap = manager->_backCover->GetComponent<Engine::UI::Button>();
    ASSERT_NE(tap, nullptr);
    tap->onClick.Invoke();
    EXPECT_TRUE(IsOpen("PanelNoInternet")); // modal
    // A close without a name takes the top panel even if it is modal; only the tap on the cover is
    // refused.
    events->ClosePanel();
    EXPECT_FALSE(IsOpen("PanelNoInternet"));
}

TEST_F(StandardPanelsTest, TheNoInternetPanelIsDrawnOverTheDarkenedScreen) {
    Engine::Screen::SetSize(1080, 1920);
    Engine::Renderer::SetBackground(Engine::Color::White());
    events->OpenPanel(NoInternet(false));
    Seconds(0.5f);
    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    // The point lies outside the box, so only the cover is over the background: 255 × (1 - 0.4) =
    // 153. The tolerance of 2 allows for rounding in the blend.
    const Engine::Color32 corner = frame.GetPixelAtScreen(40, 40);
    EXPECT_NEAR(corner.r, 153, 2);                            // white under the back cover at 0.4
    // On a 1080 × 1920 screen this is x = 120 at half height, within the left part of the box. A
    // value above 230 shows the box is drawn over the cover, as under it white would drop to about
    // 153.
    EXPECT_GT(frame.GetPixelAtScreen(540 - 420, 960).r, 230); // the box
}

TEST_F(StandardPanelsTest, NoInternetClosesAtOnceWhenAlreadyOnline) {
    core->mode = FakeCore::Mode::Online;
    // The online answer arrives within this call, so the panel has closed and resumed before any
    // frame is stepped.
    events->OpenPanel(NoInternet(true));
    EXPECT_FALSE(IsOpen("PanelNoInternet"));
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(core->queries, 1);
    // Long enough for two more checks at five-second intervals, had the loop survived the close.
    Seconds(12);
    EXPECT_EQ(core->queries, 1);
    EXPECT_EQ(resumed, 1);
}

TEST_F(StandardPanelsTest, NoInternetChecksEveryFiveRealSecondsUntilOnline) {
    const float opened = Engine::Time::RealtimeSinceStartup();
    events->OpenPanel(NoInternet(true));
    EXPECT_EQ(core->queries, 1);
    // 38 frames, one quarter second short of the second check. The next 42 bring the total to 10
    // seconds, hence three queries at 0, 5 and 10.
    Seconds(4.75f);
    EXPECT_EQ(core->queries, 1);
    Seconds(5.25f);
    // Must stop the test on failure, because the lines below index queryTimes up to 2.
    ASSERT_EQ(core->queries, 3);
    // A check can only run on a frame, so it may come up to one frame after its due time.
    EXPECT_NEAR(core->queryTimes[1] - opened, 5.0f, kFrame + 1e-3f);
    EXPECT_NEAR(core->queryTimes[2] - opened, 10.0f, kFrame + 1e-3f);
    EXPECT_TRUE(IsOpen("PanelNoInternet"));
    core->mode = FakeCore::Mode::Online;
    // The fourth query falls at about 15 seconds and is answered online, which closes the panel
    // and ends the loop: ten more seconds add none.
    Seconds(5);
    EXPECT_FALSE(IsOpen("PanelNoInternet"));
    EXPECT_EQ(resumed, 1);
    Seconds(10);
    EXPECT_EQ(core->queries, 4);
}

TEST_F(StandardPanelsTest, NoInternetWithoutAutoCheckWaitsForTheRetryButton) {
    events->OpenPanel(NoInternet(false));
    Seconds(12);
    EXPECT_EQ(core->queries, 0);
    auto* retry = manager->GetPanelByName("PanelNoInternet")->GetTransform()->Find("Box/RetryButton");
    ASSERT_NE(retry, nullptr);
    auto* button = retry->GetGameObject()->GetComponent<Engine::UI::Button>();
    // The press queries inside the call, so the count and the panel's state can be read without
    // stepping a frame.
    button->onClick.Invoke(); // offline: stays
    EXPECT_EQ(core->queries, 1);
    EXPECT_TRUE(IsOpen("PanelNoInternet"));
    core->mode = FakeCore::Mode::Online;
    button->onClick.Invoke();
    EXPECT_FALSE(IsOpen("PanelNoInternet"));
    EXPECT_EQ(resumed, 1);
}

TEST_F(StandardPanelsTest, NoInternetLoopEndsWhenThePanelIsClosedOrTheCheckFails) {
    events->OpenPanel(NoInternet(true));
    // The one query so far was made on opening; the close has to stop the wait for the next one.
    events->ClosePanel("PanelNoInternet");
    Seconds(12);
    EXPECT_EQ(core->queries, 1);

    core->mode = FakeCore::Mode::Throw;
    // The exception from the core does not come out of this call. It ends the loop but leaves the
    // panel open, so the user still has the retry button and no resume is reported.
    events->OpenPanel(NoInternet(true));
    EXPECT_EQ(core->queries, 2);
    Seconds(12);
    EXPECT_EQ(core->queries, 2);
    EXPECT_TRUE(IsOpen("PanelNoInternet"));
    EXPECT_EQ(resumed, 0);
}

TEST_F(StandardPanelsTest, NoInternetIgnoresAnOnlineAnswerThatArrivesAfterTheClose) {
    core->mode = FakeCore::Mode::Hold;
    // Another panel is opened beneath so that a late close aimed at the top would have something
    // to hit.
    events->OpenPanel("PanelTest");
    events->OpenPanel(NoInternet(true));
    ASSERT_EQ(core->pending.size(), 1u);
    events->ClosePanel("PanelNoInternet");
    // The held callback runs after its panel has gone. It must neither resume nor close, which
    // leaves PanelTest as the single entry.
    core->Answer(true);
    EXPECT_EQ(resumed, 0);
    // The answer must not close what is on top now.
    EXPECT_EQ(manager->_openedContainers.size(), 1u);
}

TEST_F(StandardPanelsTest, PreAdCountsDownInRealTimeAndShowsOnlyAfterTheCountdown) {
    Engine::LogCapture log;
    events->OpenPanel(AdBreak([] { return true; }));
    EXPECT_TRUE(IsOpen("PanelPreAdLoading"));
    std::vector<std::string> shown{Counter()};
    for (int i = 0; i < 3; ++i) {
        Seconds(0.5f);
        shown.push_back(Counter());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(outcomes.empty()); // ready all along, but the countdown runs out first
    // Brings the total to 2 seconds, when the turn of the zero ends and the loaded check may lead
    // to the show.
    Seconds(0.5f);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"show"}));
    EXPECT_FALSE(IsOpen("PanelPreAdLoading"));
    // The black cover object stays active after the panel itself has closed.
    EXPECT_TRUE(PreAd()->_panelBlack->ActiveSelf());
    EXPECT_FALSE(PreAd()->_isAlreadyShowing);
    EXPECT_TRUE(log.Contains("[Ad-break]: Show popup"));
    EXPECT_TRUE(log.Contains("[Ad-break]: Invoke Show Action!"));
}

TEST_F(StandardPanelsTest, PreAdWithCountZeroShowsOnlyZero) {
    // Count zero leaves a single number for the whole second, 1 / (0 + 1), so at 0.875 s it still
    // stands and no outcome has come.
    events->OpenPanel(AdBreak([] { return false; }, 1.0f, 0));
    EXPECT_EQ(Counter(), "0");
    Seconds(0.875f);
    EXPECT_EQ(Counter(), "0");
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(StandardPanelsTest, PreAdGivesUpFourRealSecondsAfterTheCountdown) {
    Engine::LogCapture log;
    bool ready = false;
    // The getter captures ready by reference, so a later change of the flag is seen by a panel
    // that asks again.
    events->OpenPanel(AdBreak([&] { return ready; }));
    // 5.75 seconds is just short of the limit at 2 + 4 = 6; the half second that follows passes
    // it.
    Seconds(2.0f + 3.75f);
    EXPECT_TRUE(outcomes.empty());
    Seconds(0.5f);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"}));
    EXPECT_FALSE(IsOpen("PanelPreAdLoading"));
    EXPECT_TRUE(log.Contains("[Ad-break]: Invoke FAIL Action!"));

    // Idle again: the next request runs normally.
    ready = true;
    events->OpenPanel(AdBreak([&] { return ready; }, 0.5f, 1));
    Seconds(1);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail", "show"}));
}

TEST_F(StandardPanelsTest, PreAdRefusesASecondRequestWhileOneRuns) {
    Engine::LogCapture log;
    events->OpenPanel(AdBreak([] { return true; }));
    std::vector<std::string> second;
    auto other = AdBreak([] { return true; });
    // The second request gets its own record, so its outcome cannot be mixed up with that of the
    // running one.
    other->onFail = [&] { second.push_back("fail"); };
    other->onShow = [&] { second.push_back("show"); };
    // The refusal calls the new request's onFail inside this call and leaves the running countdown
    // alone, which still ends with its own show.
    events->OpenPanel(other);
    EXPECT_EQ(second, (std::vector<std::string>{"fail"}));
    EXPECT_TRUE(log.Contains("[Ad-break]: Already visible"));
    Seconds(2.5f);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"show"}));
    EXPECT_EQ(second, (std::vector<std::string>{"fail"}));
}

TEST_F(StandardPanelsTest, PreAdClosedFromOutsideFailsTheRequestAndFreesThePanel) {
    events->OpenPanel(AdBreak([] { return true; }));
    Seconds(0.5f);
    // A close in mid-countdown counts as a failure and is reported at once. The three seconds
    // after it run past the old end of the countdown to prove that no show follows.
    events->ClosePanel("PanelPreAdLoading");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"}));
    Seconds(3);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"}));
    events->OpenPanel(AdBreak([] { return true; }, 0.5f, 1));
    Seconds(1);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail", "show"}));
}

// Callers often close the panel themselves from the outcome callback: that close must
// not be taken for an outside close and fail the request a second time.
TEST_F(StandardPanelsTest, PreAdClosedByItsOwnOutcomeCallbackGivesThatOutcomeOnly) {
    struct Case {
        const char* outcome;
        bool ready;
    };
    for (const Case& c : {Case{"show", true}, Case{"fail", false}}) {
        SCOPED_TRACE(c.outcome);
        // Both cases share one fixture, so the record of the first has to go before the second
        // starts.
        outcomes.clear();
        auto data = AdBreak([&] { return c.ready; }, 0.5f, 1);
        auto closeFromCallback = [this](const char* outcome) {
            // The outcome is noted before the close, so a second outcome set off by that close
            // would appear after it in the record.
            return [this, outcome] {
                outcomes.push_back(outcome);
                events->ClosePanel("PanelPreAdLoading");
            };
        };
        data->onShow = closeFromCallback("show");
        data->onFail = closeFromCallback("fail");
        events->OpenPanel(data);
        // Covers the slower case: 0.5 s of countdown and 4 s of waiting make 4.5 s before the
        // fail.
        Seconds(5);
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.outcome}));
        EXPECT_FALSE(IsOpen("PanelPreAdLoading"));
        EXPECT_FALSE(PreAd()->_isAlreadyShowing);

        // Idle again: the next request runs and ends once.
        events->OpenPanel(AdBreak([] { return true; }, 0.5f, 1));
        Seconds(1);
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.outcome, "show"}));
    }
}

TEST_F(StandardPanelsTest, TestPanelShowsItsTitleOnAFreshCopy) {
    auto data = std::make_shared<UITestPanelData>();
    EXPECT_EQ(data->panelName, "PanelTest");
    data->title = "Hello";
    events->OpenPanel(data);
    // An opened copy cannot be reached by its name, which leads to the template, so it is taken
    // from the top of the stack.
    UIPanel* copy = manager->GetTopOpenedPanel();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, manager->GetPanelByName("PanelTest"));
    auto* controller = dynamic_cast<UITestPanelController*>(copy->controller.Get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->_text->GetText(), "Hello");
    EXPECT_EQ(controller->_button->onClick.Count(), 1u);
    // The template keeps its own text.
    auto* original =
        dynamic_cast<UITestPanelController*>(manager->GetPanelByName("PanelTest")->controller.Get());
    EXPECT_EQ(original->_text->GetText(), "");
}

TEST(LoadingViewTest, TurnsInGameTimeOneTurnAfterAnotherAndStopsWhenDisabled) {
    Engine::Debug::SetStderrEnabled(false);
    {
        Engine::Application app;
        app.Start();
        app.Step(0.25f);
        auto* object = Engine::UI::CreateUIObject("Loading");
        // Kept inactive while the fields are filled, because the view starts its turn when it is
        // enabled and needs the tween and the foreground by then.
        object->SetActive(false);
        auto* tween = object->AddComponent<AnimationTween>();
        auto* foreground =
            Engine::UI::RequireRectTransform(Engine::UI::CreateUIObject("Spinner", object->GetTransform()));
        auto* view = object->AddComponent<LoadingView>();
        view->_animationTween = tween;
        view->_loadingForeground = foreground;
        object->SetActive(true);
        EXPECT_TRUE(view->_isActive);
        // No frame has been stepped since the activation, yet a quarter of a turn is done: the
        // tween takes its first 0.25 s at once, at 360 degrees a second.
        EXPECT_NEAR(foreground->GetLocalEulerAngles().z, 90.0f, 0.01f);
        for (int i = 0; i < 4; ++i)
            app.Step(0.25f);
        // Second turn under way.
        EXPECT_TRUE(tween->IsTweening(LoadingView::RotationKey));
        // Four steps add one second, so the total is 1.25 turns or 450 degrees, which reads as 90
        // again.
        EXPECT_NEAR(foreground->GetLocalEulerAngles().z, 90.0f, 0.01f);

        Engine::Time::SetTimeScale(0);
        const float still = foreground->GetLocalEulerAngles().z;
        for (int i = 0; i < 4; ++i)
            app.Step(0.25f);
        // Unlike the panels above, the spinner follows game time, so with the scale at zero the
        // angle must not move at all.
        EXPECT_EQ(foreground->GetLocalEulerAngles().z, still);

        // Disabling stops the tween and puts the angle back to zero, so the next enabling starts
        // from a clean position.
        view->SetEnabled(false);
        EXPECT_FALSE(view->_isActive);
        EXPECT_FALSE(tween->IsTweening(LoadingView::RotationKey));
        EXPECT_NEAR(foreground->GetLocalEulerAngles().z, 0.0f, 0.01f);
    }
    Engine::Debug::SetStderrEnabled(true);
}

} // namespace
