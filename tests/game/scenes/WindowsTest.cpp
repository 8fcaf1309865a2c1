// The level scene's windows, the loading cover and the scene UI's restart paths.
#include <gtest/gtest.h>

#include "SceneTesting.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/menu/ScreenStatus.h"
#include "puzzle/level/LevelTimer.h"
#include "ui/windows/CanvasBasedWindow.h"

namespace {

using namespace SceneTesting;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using Infrastructure::LoadingScreenController;
using UI::PopupType;
using UI::Windows::CanvasBasedWindow;

class WindowsTest : public SceneTest {
protected:
    // A window with a show delay and fades, and the record of its enabled events.
    CanvasBasedWindow* MakeWindow(float delay, float fadeIn, float fadeOut) {
        auto* object = Engine::UI::CreateUIObject("Window");
        object->SetActive(false);
        object->AddComponent<Engine::UI::Canvas>();
        object->AddComponent<Engine::UI::CanvasGroup>();
        auto* window = object->AddComponent<CanvasBasedWindow>();
        window->_showDelay = delay;
        window->_fadeInDuration = fadeIn;
        window->_fadeOutDuration = fadeOut;
        object->SetActive(true);
        window->OnEnabled += [this](bool value) { enabled.push_back(value); };
        return window;
    }
    static bool Drawn(CanvasBasedWindow* window) { return window->_canvas->IsEnabled(); }
    std::vector<bool> enabled;
};

TEST_F(WindowsTest, AShowWaitsForItsDelayAndAHideBeforeThenCancelsIt) {
    auto* window = MakeWindow(0.5f, 0, 0);
    window->Enable(true);
    EXPECT_TRUE(Drawn(window)) << "the canvas comes at once";
    EXPECT_FALSE(window->IsShown());
    Step(10);
    window->Enable(false);
    Step(60);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(Drawn(window));
    EXPECT_EQ(enabled, std::vector<bool>{false}) << "the cancelled show was never raised";

    window->Enable(true);
    Step(20);
    EXPECT_TRUE(enabled.back() == false) << "not before the delay";
    Step(15);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window->IsShown());
}

TEST_F(WindowsTest, AFadedWindowTakesTapsOnlyOnceTheFadeIsOverAndAShowDuringAHideKeepsItDrawn) {
    auto* window = MakeWindow(0, 0.5f, 0.5f);
    // Hidden at once first, as the scene UI does when it starts.
    window->Enable(false, -1, 0);
    EXPECT_FALSE(window->_canvasGroup->interactable);
    window->Enable(true);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true})) << "raised when the fade starts";
    EXPECT_FALSE(window->_canvasGroup->interactable);
    Step(20);
    EXPECT_GT(window->_canvasGroup->alpha, 0.1f);
    EXPECT_FALSE(window->_canvasGroup->interactable);
    Step(15);
    EXPECT_TRUE(window->_canvasGroup->interactable);
    EXPECT_NEAR(window->_canvasGroup->alpha, 1, 1e-4f);

    window->Enable(false);
    Step(10);
    EXPECT_TRUE(window->_canvasGroup->interactable) << "a hide keeps taps until its fade is over";
    window->Enable(true);
    Step(60);
    EXPECT_TRUE(Drawn(window)) << "the hide's end does not take a window shown meanwhile";
    EXPECT_TRUE(window->IsShown());
}

TEST_F(WindowsTest, TheLoadingCoverFadesOutThenTurnsOffAndAShowStopsAFadeWhereItIs) {
    ASSERT_TRUE(BootToMenu());
    LoadingScreenController* cover = LoadingScreenController::Instance();
    ASSERT_NE(cover, nullptr);
    LoadingScreenController::MoveToTop();
    LoadingScreenController::FadeOut();
    Step(6);
    const float halfway = cover->canvasGroup->alpha;
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.95f);
    // A second fade completes the first at once: turned off, then fading from 0.
    LoadingScreenController::FadeOut();
    EXPECT_NEAR(cover->canvasGroup->alpha, 0, 1e-5f);
    EXPECT_FALSE(cover->animRoot->ActiveSelf());
    EXPECT_EQ(cover->loadingCanvas->sortingOrder, LoadingScreenController::BehindOrder);

    LoadingScreenController::Show();
    LoadingScreenController::MoveToTop();
    LoadingScreenController::FadeOut();
    Step(6);
    LoadingScreenController::Show();
    EXPECT_NEAR(cover->canvasGroup->alpha, 1, 1e-5f);
    Step(30);
    EXPECT_NEAR(cover->canvasGroup->alpha, 1, 1e-5f) << "the stopped fade does not go on";
    EXPECT_TRUE(cover->animRoot->ActiveSelf());

    // A later cover destroys itself; the first one stays.
    auto* second = Engine::GameObject::Create("Cover");
    second->AddComponent<LoadingScreenController>();
    Step(2);
    EXPECT_EQ(LoadingScreenController::Instance(), cover);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<LoadingScreenController>().size(), 1u);
}

TEST_F(WindowsTest, AnInLevelRestartWithoutLivesGoesThroughTheHealthPopupOnce) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    int restarts = 0;
    SceneUI()->OnRestartInGameClicked += [&] { ++restarts; };
    ResourceHandler::TrySubtractResource(ResourceType::Health, Count(ResourceType::Health));

    auto* restart = SceneUI()->GameWindow()->RestartButton();
    restart->onClick.Invoke();
    restart->onClick.Invoke();
    EXPECT_EQ(popups, (std::vector<PopupType>{PopupType::Health, PopupType::Health}));
    popups.clear();
    UI::PopupStandIns::OnGetHealth.Invoke();
    EXPECT_EQ(popups, std::vector<PopupType>{PopupType::Restart}) << "one restart popup, not two";
    UI::PopupStandIns::OnRestartByHealth.Invoke();
    EXPECT_EQ(restarts, 1);

    // With lives the restart popup comes at once; with infinite lives no popup at all.
    popups.clear();
    ResourceHandler::AddResource(ResourceType::Health, 2);
    restart->onClick.Invoke();
    ResourceHandler::SetInfinity(ResourceType::Health, true);
    restart->onClick.Invoke();
    EXPECT_EQ(popups, std::vector<PopupType>{PopupType::Restart});
    EXPECT_EQ(restarts, 2);
}

TEST_F(WindowsTest, ALosingWindowRestartWithoutLivesLeadsToTheMenuWhenTheHealthPopupCloses) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    LoadedLevel()->GetLevelTimer()->SetMaxTime(0.05f);
    ASSERT_TRUE(StepUntil([] { return SceneUI()->LosingWindow()->IsShown(); }, 60));
    EXPECT_EQ(Infrastructure::ScreenStatus::CurrentScreen(), Infrastructure::ScreenType::LoseScreen);
    ResourceHandler::TrySubtractResource(ResourceType::Health, Count(ResourceType::Health));

    SceneUI()->LosingWindow()->ExitButton()->onClick.Invoke();
    EXPECT_EQ(popups, std::vector<PopupType>{PopupType::Health});
    UI::PopupStandIns::OnCloseButtonClicked.Invoke();
    ASSERT_TRUE(
        StepUntil([] { return !GameSceneLoaded() && Menu()->GetGameObject()->ActiveInHierarchy(); }, 30));
    EXPECT_EQ(Infrastructure::Statistics::CurrentLevelIndex(), 0) << "a lost level is not passed";
}

} // namespace
