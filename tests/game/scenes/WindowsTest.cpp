// The level scene's windows, the loading cover and the scene UI's restart paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneTesting.h"
#include "core/ui/UISafeArea.h"
#include "flow/config/MyBuildSettings.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/menu/ScreenStatus.h"
#include "flow/state/GameConfigTable.h"
#include "puzzle/level/LevelTimer.h"
#include "ui/popups/PopupService.h"
#include "ui/windows/CanvasBasedWindow.h"

namespace {

using namespace SceneTesting;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using Infrastructure::LoadingScreenController;
using UI::Windows::CanvasBasedWindow;

// Tests share this fixture for two kinds of work: bare windows built by MakeWindow with timings a
// test picks, and the real scenes, reached through BootToMenu, then PlayToLevel, then TapToPlay
// where the level has to be running. Time moves through Step and StepUntil, so an expectation
// right after a call checks what that call did at once.
class WindowsTest : public SceneTest {
protected:
    // A window with a show delay and fades, and the record of its enabled events.
    CanvasBasedWindow* MakeWindow(float delay, float fadeIn, float fadeOut) {
        // The object stays inactive until the canvas, the canvas group and the three timings are
        // in place, so the window wakes with them set.
        auto* object = Engine::UI::CreateUIObject("Window");
        object->SetActive(false);
        object->AddComponent<Engine::UI::Canvas>();
        object->AddComponent<Engine::UI::CanvasGroup>();
        auto* window = object->AddComponent<CanvasBasedWindow>();
        window->_showDelay = delay;
        window->_fadeInDuration = fadeIn;
        window->_fadeOutDuration = fadeOut;
        object->SetActive(true);
        // Subscribed after activation, so nothing raised while waking is recorded. The handler
        // keeps the fixture's `this` and must not be called once the fixture is gone.
        window->OnEnabled += [this](bool value) { enabled.push_back(value); };
        return window;
    }
    // Reads the canvas's own flag rather than IsShown, because the two differ during a show delay:
    // the canvas is already on while the window does not yet count as shown.
    static bool Drawn(CanvasBasedWindow* window) { return window->_canvas->IsEnabled(); }
    // Values in the order they were raised. The vector starts empty for each test, since gtest
    // builds a new fixture object every time.
    std::vector<bool> enabled;
};

// A show switches the canvas on immediately but holds back IsShown and the enabled event until the
// delay has run. A hide in between drops the pending show and raises only its own `false`.
TEST_F(WindowsTest, AShowWaitsForItsDelayAndAHideBeforeThenCancelsIt) {
    auto* window = MakeWindow(0.5f, 0, 0);
    window->Enable(true);
    EXPECT_TRUE(Drawn(window)) << "the canvas comes at once";
    EXPECT_FALSE(window->IsShown());
    // Ten steps end inside the half-second delay, so the hide finds the show still pending.
    Step(10);
    window->Enable(false);
    // Runs well past the moment when the cancelled show was due; a timer left alive would add a
    // `true` to the record.
    Step(60);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(Drawn(window));
    EXPECT_EQ(enabled, std::vector<bool>{false}) << "the cancelled show was never raised";

    // The new show waits its full delay from here: the event is still missing after 20 steps and
    // present after 35, and the earlier cancelled wait shortens nothing.
    window->Enable(true);
    Step(20);
    EXPECT_TRUE(enabled.back() == false) << "not before the delay";
    Step(15);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window->IsShown());
}

// The enabled event and the group's interactable flag change at different times: a show raises the
// event at its start and accepts taps at its end, while a hide goes on accepting them until its
// fade is done.
TEST_F(WindowsTest, AFadedWindowTakesTapsOnlyOnceTheFadeIsOverAndAShowDuringAHideKeepsItDrawn) {
    auto* window = MakeWindow(0, 0.5f, 0.5f);
    // Hidden at once first, as the scene UI does when it starts.
    window->Enable(false, -1, 0);
    EXPECT_FALSE(window->_canvasGroup->interactable);
    // With a delay of 0 the event is raised inside this call, before any step. The leading `false`
    // in the record comes from the initial hide.
    window->Enable(true);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true})) << "raised when the fade starts";
    EXPECT_FALSE(window->_canvasGroup->interactable);
    // Twenty steps land partway through the half-second fade, where alpha has visibly risen but
    // taps are still refused; the 15 steps that follow carry it to the end.
    Step(20);
    EXPECT_GT(window->_canvasGroup->alpha, 0.1f);
    EXPECT_FALSE(window->_canvasGroup->interactable);
    Step(15);
    EXPECT_TRUE(window->_canvasGroup->interactable);
    EXPECT_NEAR(window->_canvasGroup->alpha, 1, 1e-4f);

    window->Enable(false);
    Step(10);
    EXPECT_TRUE(window->_canvasGroup->interactable) << "a hide keeps taps until its fade is over";
    // This show arrives while the hide is still fading. Stepping 60 frames outlasts either fade,
    // so a hide that still switched the canvas off on finishing would be caught.
    window->Enable(true);
    Step(60);
    EXPECT_TRUE(Drawn(window)) << "the hide's end does not take a window shown meanwhile";
    EXPECT_TRUE(window->IsShown());
}

// The cover is a single instance driven by static calls. FadeOut called during a fade finishes
// that fade first, whereas Show abandons it and returns to full alpha.
TEST_F(WindowsTest, TheLoadingCoverFadesOutThenTurnsOffAndAShowStopsAFadeWhereItIs) {
    ASSERT_TRUE(BootToMenu());
    LoadingScreenController* cover = LoadingScreenController::Instance();
    ASSERT_NE(cover, nullptr);
    LoadingScreenController::MoveToTop();
    LoadingScreenController::FadeOut();
    // A few steps leave the fade unfinished. The bounds are wide because the test needs only a
    // value between the two ends, not a point on the curve.
    Step(6);
    const float halfway = cover->canvasGroup->alpha;
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.95f);
    // A second fade completes the first at once: turned off, then fading from 0.
    LoadingScreenController::FadeOut();
    // No step comes between the second FadeOut and these checks, so the first fade's ending must
    // have run inside that call: alpha at 0, the animated root off and the canvas back at its rear
    // order.
    EXPECT_NEAR(cover->canvasGroup->alpha, 0, 1e-5f);
    EXPECT_FALSE(cover->animRoot->ActiveSelf());
    EXPECT_EQ(cover->loadingCanvas->sortingOrder, LoadingScreenController::BehindOrder);

    // The completed fade left the cover off and behind, so it is shown and moved to the top again
    // before the next fade starts.
    LoadingScreenController::Show();
    LoadingScreenController::MoveToTop();
    LoadingScreenController::FadeOut();
    Step(6);
    LoadingScreenController::Show();
    EXPECT_NEAR(cover->canvasGroup->alpha, 1, 1e-5f);
    // Alpha is already 1 after Show; these steps give a fade that had survived the chance to pull
    // it down again.
    Step(30);
    EXPECT_NEAR(cover->canvasGroup->alpha, 1, 1e-5f) << "the stopped fade does not go on";
    EXPECT_TRUE(cover->animRoot->ActiveSelf());

    // A later cover destroys itself; the first one stays.
    auto* second = Engine::GameObject::Create("Cover");
    second->AddComponent<LoadingScreenController>();
    // Gives the duplicate time to be destroyed before the instances are counted.
    Step(2);
    EXPECT_EQ(LoadingScreenController::Instance(), cover);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<LoadingScreenController>().size(), 1u);
}

TEST_F(WindowsTest, TheBootSceneQuietsTheLogAndSetsTheFrameRateAndScreenSleep) {
    using Tindalwick::Scripts::Settings::MyBuildSettings;
    MyBuildSettings::LogFilter = Engine::LogLevel::Warning; // the program without --verbose
    ASSERT_TRUE(BootToMenu());
    // Drops what the boot itself logged, so the checks see only the two lines written next.
    logs.Clear();
    Engine::Debug::Log("a plain line");
    Engine::Debug::LogWarning("a warning line");
    EXPECT_FALSE(logs.Contains("a plain line"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "a warning line"));
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Engine::Screen::SleepTimeout(), Engine::SleepTimeout::NeverSleep)
        << "the shipped quality asset";
}

TEST_F(WindowsTest, OnlyADeveloperBuildKeepsTheGameWindowsShortcutThatWinsTheLevel) {
    using Tindalwick::Scripts::Settings::MyBuildSettings;
    // The developer pass comes second and needs a restart for a fresh boot; the first pass uses
    // the state the fixture has just set up.
    for (bool devMode : {false, true}) {
        if (devMode) Restart(true);
        Infrastructure::GameScenes::onlyLevel = "example_two_moves";
        ASSERT_TRUE(BootToMenu());
        EXPECT_FALSE(MyBuildSettings::DevMode) << "the shipped record is not a developer build";
        // Set between the boot and the level: the boot leaves the flag false, as the check above
        // shows, and the level scene must find the wanted value when it loads.
        MyBuildSettings::DevMode = devMode;
        ASSERT_TRUE(PlayToLevel());
        ASSERT_TRUE(TapToPlay());
        Step();
        auto* shortcut = SceneUI()->GameWindow()->ContinueButton();
        // Outside a developer build the window has no such button at all, so the accessor gives
        // null instead of a hidden button.
        if (!devMode) {
            EXPECT_EQ(shortcut, nullptr);
            continue;
        }
        ASSERT_NE(shortcut, nullptr);
        // One click completes the level without a move, and the result is visible before any step.
        shortcut->ClickButton();
        EXPECT_TRUE(LoadedLevel()->LevelCompleted());
    }
}

TEST_F(WindowsTest, AnInLevelRestartWithoutLivesGoesThroughTheHealthPopupOnce) {
    using namespace UI::Popups;
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    ASSERT_TRUE(BootToMenu());
    // The mode that offers the in-level restart button.
    Infrastructure::GameConfigTable::Lookup = [](const std::string& key) {
        // Other keys get nullopt, so the mode is the only setting this lookup supplies.
        return key == "restart_mode" ? std::optional<Infrastructure::GameConfigTable::Value>(1)
                                     : std::nullopt;
    };
    ASSERT_TRUE(PlayToLevel());
    // The lookup is static state. The level scene has read the mode by now, so it is taken out
    // again straight away.
    Infrastructure::GameConfigTable::Lookup = nullptr;
    ASSERT_TRUE(TapToPlay());
    int restarts = 0;
    SceneUI()->OnRestartInGameClicked += [&] { ++restarts; };
    // Subtracting the current count brings the lives to exactly 0, whatever the starting stock.
    ResourceHandler::TrySubtractResource(ResourceType::Health, Count(ResourceType::Health));

    auto* restart = SceneUI()->GameWindow()->RestartButton();
    // Two clicks with no step between them. If each left its own handler on the health popup,
    // gaining a life would show the restart popup twice; `restartShows` counts that below.
    restart->ClickButton();
    restart->ClickButton();
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{"HealthPopup"});
    int restartShows = 0;
    Popup<RestartPopup>()->OnShow += [&] { ++restartShows; };
    // The event is raised by hand, in place of the player gaining a life through the popup.
    Popup<HealthPopup>()->OnGetHealth.Invoke();
    EXPECT_EQ(restartShows, 1) << "one restart popup, not two";
    EXPECT_TRUE(Shown<RestartPopup>());
    // Remembered so that the wait further down can tell the reloaded level from this one: merely
    // having a level is not enough, since the old one also satisfies that.
    const int64_t first = LoadedLevel()->GetInstanceID();
    Popup<RestartPopup>()->RestartByHealth()->ClickButton();
    EXPECT_FALSE(Shown<RestartPopup>()) << "the popup hides before the restart";
    EXPECT_EQ(restarts, 1);
    // Closed by hand so that the next list of shown popups can hold the restart popup alone.
    Popup<HealthPopup>()->Hide();

    // With lives the restart popup comes at once; with infinite lives no popup at all.
    ASSERT_TRUE(StepUntil([&] { return LoadedLevel() && LoadedLevel()->GetInstanceID() != first; }, 120));
    Step(5);
    ASSERT_TRUE(TapToPlay());
    // With lives in stock the click skips the health popup and asks its question directly.
    ResourceHandler::AddResource(ResourceType::Health, 2);
    restart = SceneUI()->GameWindow()->RestartButton();
    restart->ClickButton();
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{"RestartPopup"});
    // The level's timer stands while the question is up and runs again once it is closed.
    const float left = LoadedLevel()->GetLevelTimer()->CurrentTime();
    // The paused timer must not move at all, which is why the comparison is exact.
    Step(30);
    EXPECT_EQ(LoadedLevel()->GetLevelTimer()->CurrentTime(), left);
    // Closing the popup declines the restart: the counter stays at 1 and play resumes in the same
    // level.
    Popup<RestartPopup>()->_closeButtons[0]->ClickButton();
    Step(30);
    // CurrentTime counts down. The 0.3 margin asks for a timer that really runs, not one that
    // moves by a single frame.
    EXPECT_LT(LoadedLevel()->GetLevelTimer()->CurrentTime(), left - 0.3f);
    ResourceHandler::SetInfinity(ResourceType::Health, true);
    restart->ClickButton();
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{});
    // One restart from the popup and one from the infinite-lives click. The handler added before
    // the first restart still counts, so restarting replaces the level and keeps the scene UI.
    EXPECT_EQ(restarts, 2);
}

// The losing window's restart without lives opens the health popup, whose close leads to the
// menu; under infinite lives (whatever the count) it restarts at once.
TEST_F(WindowsTest, ALosingWindowRestartWithoutLivesLeadsToTheMenuAndInfiniteLivesRestartAtOnce) {
    for (bool infinite : {false, true}) {
        SCOPED_TRACE(infinite ? "infinite lives" : "no lives");
        // Each pass starts afresh, so popups, lives and the infinite flag from the first cannot
        // influence the second.
        Restart(true);
        Infrastructure::GameScenes::onlyLevel = "example_two_moves";
        ASSERT_TRUE(BootToMenu());
        ASSERT_TRUE(PlayToLevel());
        ASSERT_TRUE(TapToPlay());
        // A limit of 0.05 seconds makes the level time out almost at once, which loses it without
        // playing.
        LoadedLevel()->GetLevelTimer()->SetMaxTime(0.05f);
        ASSERT_TRUE(StepUntil([] { return SceneUI()->LosingWindow()->IsShown(); }, 60));
        EXPECT_EQ(Infrastructure::ScreenStatus::CurrentScreen(), Infrastructure::ScreenType::LoseScreen);
        // Lives go to 0 in both passes, so the second one shows that the infinite flag outweighs
        // an empty stock.
        ResourceHandler::TrySubtractResource(ResourceType::Health, Count(ResourceType::Health));
        ResourceHandler::SetInfinity(ResourceType::Health, infinite);
        int restarts = 0;
        SceneUI()->OnRestartOnLoseClicked += [&] { ++restarts; };

        // Despite its name, ExitButton is the restart button here: with lives available its click
        // raises OnRestartOnLoseClicked.
        SceneUI()->LosingWindow()->ExitButton()->ClickButton();
        if (infinite) {
            EXPECT_EQ(ShownPopups(), std::vector<std::string>{});
            EXPECT_EQ(restarts, 1);
            continue;
        }
        EXPECT_EQ(ShownPopups(), std::vector<std::string>{"HealthPopup"});
        EXPECT_EQ(restarts, 0);
        // Closing the popup without gaining a life gives up the restart, and the scene then
        // returns to the menu.
        Popup<UI::Popups::HealthPopup>()->_closeButtons[0]->ClickButton();
        ASSERT_TRUE(
            StepUntil([] { return !GameSceneLoaded() && Menu()->GetGameObject()->ActiveInHierarchy(); }, 30));
        EXPECT_EQ(Infrastructure::Statistics::CurrentLevelIndex(), 0) << "a lost level is not passed";
    }
}

// Which of the game window's buttons a show brings up, by restart mode; a mode above 2 is
// taken as 2 (and one below 0 as 0), so the player always keeps a way out of the level.
TEST_F(WindowsTest, TheRestartModeChoosesTheGameWindowsButtonsAndAnUnknownModeIsClamped) {
    // One restart mode, whether the restart and menu buttons must be active under it, and whether
    // an out-of-range warning is expected.
    struct Case {
        int mode;
        bool restart, menu;
        bool warned;
    };
    // Modes 3 and 7 give the same buttons as 2, and -1 the same as 0, each with a warning. Mode 1
    // is the one that hides the menu button, and it offers restart instead.
    const Case cases[] = {
        {0, false, true, false}, {1, true, false, false}, {2, true, true, false},
        {3, true, true, true},   {7, true, true, true},   {-1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Restart(true);
        Infrastructure::GameScenes::onlyLevel = "example_two_moves";
        ASSERT_TRUE(BootToMenu());
        // The game window reads its mode when the level scene loads.
        Infrastructure::GameConfigTable::Lookup = [&c](const std::string& key) {
            return key == "restart_mode" ? std::optional<Infrastructure::GameConfigTable::Value>(c.mode)
                                         : std::nullopt;
        };
        ASSERT_TRUE(PlayToLevel());
        // Lets the window finish its show, since the buttons are checked as that show leaves them.
        Step(60);
        auto* window = SceneUI()->GameWindow();
        ASSERT_TRUE(window->IsShown());
        EXPECT_TRUE(window->SettingsButton()->GetGameObject()->ActiveSelf());
        EXPECT_EQ(window->RestartButton()->GetGameObject()->ActiveSelf(), c.restart);
        EXPECT_EQ(window->MenuButton()->GetGameObject()->ActiveSelf(), c.menu);
        EXPECT_EQ(logs.Contains(Engine::LogLevel::Warning, "is out of range"), c.warned);
        // The lambda refers to this pass's `c`, so it is removed before the loop moves on.
        Infrastructure::GameConfigTable::Lookup = nullptr;
    }
}

// Won: the continue button comes at once with the window and the screen is the win screen;
// lost: the restart button grows in and the screen is the lose screen.
TEST_F(WindowsTest, TheVictoryAndLosingWindowsBringTheirButtonsAndReportTheirScreens) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    ASSERT_TRUE(WinLevel());
    // The pointer is kept past Continue: the scene UI stays for the next level, and the same
    // button is then checked to be hidden.
    auto* next = SceneUI()->VictoryWindow()->ContinueButton();
    EXPECT_TRUE(next->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(next->Interactable());
    // Compared exactly and without a step, so even the first frame of a growing animation would
    // fail here.
    EXPECT_EQ(next->GetTransform()->GetLocalScale(), next->DefaultScale()) << "no animation";
    EXPECT_EQ(Infrastructure::ScreenStatus::CurrentScreen(), Infrastructure::ScreenType::WinScreen);
    EXPECT_FALSE(SceneUI()->GameWindow()->IsShown());

    Continue();
    ASSERT_TRUE(StepUntil([] { return LoadedLevel() && SceneUI()->GameWindow()->IsShown(); }, 60));
    EXPECT_FALSE(next->GetGameObject()->ActiveSelf()) << "hidden at once";
    ASSERT_TRUE(TapToPlay());
    LoadedLevel()->GetLevelTimer()->SetMaxTime(0.05f);
    ASSERT_TRUE(StepUntil([] { return SceneUI()->LosingWindow()->IsShown(); }, 60));
    auto* exit = SceneUI()->LosingWindow()->ExitButton();
    // The peak is tracked frame by frame because the final scale alone could not tell an animated
    // button from one that simply appeared. The peak may fall between two frames, hence the 0.03
    // tolerance.
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        highest = std::max(highest, exit->GetTransform()->GetLocalScale().x);
    }
    EXPECT_NEAR(highest, 1.25f, 0.03f) << "grown in through 1.25";
    EXPECT_NEAR(exit->GetTransform()->GetLocalScale().x, exit->DefaultScale().x, 1e-4f);
    EXPECT_EQ(Infrastructure::ScreenStatus::CurrentScreen(), Infrastructure::ScreenType::LoseScreen);
}

// The first level's tutorial hand points at the board over the game window, and every window
// or popup that comes up over the level covers it.
TEST_F(WindowsTest, TheLosingWindowAndThePopupsCoverTheTutorialHand) {
    // No onlyLevel is set in this test, so play starts at the regular first level, the one with
    // the tutorial hand.
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    Step(30);
    Engine::GameObject* hand = Engine::GameObject::Find("TutorialHand");
    ASSERT_NE(hand, nullptr);
    // Where in the back-to-front draw list the first graphic under `root` is, or -1.
    auto drawnAt = [](Engine::GameObject* root) {
        // The index runs on across canvases, so positions on different canvases compare directly:
        // an item at 12 is drawn after one at 5 and lies over it.
        int index = 0;
        for (const auto& canvas : Engine::UI::CollectDrawList())
            for (const auto& item : canvas.items) {
                if (item.object->GetTransform()->IsChildOf(root->GetTransform())) return index;
                ++index;
            }
        return -1;
    };
    // Must come before the comparisons: a missing hand gives -1, which would count as lying below
    // everything and let the later checks pass.
    ASSERT_GE(drawnAt(hand), 0);
    EXPECT_GT(drawnAt(hand), drawnAt(SceneUI()->GameWindow()->GetGameObject())) << "over the game window";

    SceneUI()->GameWindow()->MenuButton()->ClickButton();
    ASSERT_TRUE(StepUntil([] { return Shown<UI::Popups::BackToMenuPopup>(); }, 60));
    EXPECT_LT(drawnAt(hand), drawnAt(Popup<UI::Popups::BackToMenuPopup>()->GetGameObject()));
    // The popup has to be gone before the timer is cut short, so that the losing window is
    // compared with the hand on its own.
    UI::Popups::PopupService::HidePopup<UI::Popups::BackToMenuPopup>();
    ASSERT_TRUE(StepUntil([] { return !Shown<UI::Popups::BackToMenuPopup>(); }, 60));

    LoadedLevel()->GetLevelTimer()->SetMaxTime(0.05f);
    ASSERT_TRUE(StepUntil([] { return SceneUI()->LosingWindow()->IsShown(); }, 120));
    ASSERT_GE(drawnAt(hand), 0) << "the hand is still up";
    EXPECT_LT(drawnAt(hand), drawnAt(SceneUI()->LosingWindow()->GetGameObject()));
}

} // namespace

namespace {

using namespace SceneTesting;

// Adds nothing to SceneTest; it groups the tests about handlers bound to popups that outlive a
// level scene.
class PopupWiringTest : public SceneTest {};

// The popups live in the menu scene under the level scene: what a level scene's UI bound to
// their buttons goes with that scene, so a second visit hears each click once.
TEST_F(PopupWiringTest, ALevelSceneLeftForTheMenuTakesItsPopupHandlersWithIt) {
    using namespace UI::Popups;
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    auto* restart = Popup<RestartPopup>();
    auto* menu = Popup<BackToMenuPopup>();
    ASSERT_NE(restart, nullptr);
    ASSERT_NE(menu, nullptr);
    // Counts taken while a level scene is bound serve as the baseline, so the test does not depend
    // on how many handlers there are.
    const size_t restartHandlers = restart->RestartByHealth()->OnClick.Count();
    const size_t menuHandlers = menu->BackToMenuButton()->OnClick.Count();

    // The click works although the popup was never shown, because its handlers are bound when the
    // level scene loads.
    menu->BackToMenuButton()->ClickButton();
    ASSERT_TRUE(StepUntil([] { return !GameSceneLoaded() && Menu()->GetGameObject()->ActiveInHierarchy(); }));
    // Fewer rather than none: the test leaves room for handlers that do not belong to the level
    // scene.
    EXPECT_LT(restart->RestartByHealth()->OnClick.Count(), restartHandlers);
    ASSERT_TRUE(PlayToLevel());
    EXPECT_EQ(Popup<RestartPopup>(), restart) << "the same popup, kept by the menu scene";
    // Back to exactly the baseline. Handlers left over from the first visit would push the count
    // above it, and one click would then restart more than once.
    EXPECT_EQ(restart->RestartByHealth()->OnClick.Count(), restartHandlers);
    EXPECT_EQ(menu->BackToMenuButton()->OnClick.Count(), menuHandlers);
    ASSERT_TRUE(TapToPlay());
    int restarts = 0;
    SceneUI()->OnRestartInGameClicked += [&] { ++restarts; };
    restart->RestartByHealth()->ClickButton();
    EXPECT_EQ(restarts, 1);
}

} // namespace

namespace {

// The highest screen point of a rectangle, in pixels from the bottom.
float TopEdge(const Engine::UI::RectTransform* rect) {
    // Starts far below any screen position so the first corner replaces it. Taking the highest of
    // all corners keeps the result right for a rotated or flipped rectangle.
    float top = -1e9f;
    for (const auto& corner : rect->GetWorldCorners())
        top = std::max(top, Engine::UI::RectTransformUtility::WorldToScreenPoint(nullptr, corner).y);
    return top;
}

TEST_F(WindowsTest, TheGameWindowsTopButtonsKeepClearOfTheTopCoinBar) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    auto* window = SceneUI()->GameWindow();
    auto* menu = window->MenuButton()->GetGameObject()->GetComponent<Engine::UI::RectTransform>();
    auto* area = menu->GetGameObject()->GetComponentInParent<TessorinSDK::UISafeArea>();
    ASSERT_NE(area, nullptr) << "the top buttons sit in a safe area";
    EXPECT_FALSE(area->_ignoreTopUI);
    const float height = static_cast<float>(Engine::Screen::Height());
    const float before = TopEdge(menu);
    // A precondition: on a screen 1920 pixels high the button's top must start above 1770, or the
    // later check would pass without anything having moved.
    ASSERT_GT(before, height - 150) << "where a 150-pixel bar would cover it";

    // The platform's top coin bar, 150 pixels tall, comes on.
    area->SetTopUIHeight(150);
    // The new height is given one frame to reach the layout before the edges are measured.
    Step();
    EXPECT_LE(TopEdge(menu), height - 150);
    // The casts give both buttons one common pointer type, which the braced list needs.
    for (Engine::Component* button : {static_cast<Engine::Component*>(window->RestartButton()),
                                      static_cast<Engine::Component*>(window->SettingsButton())}) {
        ASSERT_NE(button, nullptr);
        auto* rect = button->GetGameObject()->GetComponent<Engine::UI::RectTransform>();
        EXPECT_LE(TopEdge(rect), height - 150) << button->GetGameObject()->GetName();
    }
}

} // namespace
