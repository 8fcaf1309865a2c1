// The kit booster button in the level scene: the listener keeps it to the game window with no
// game popup up, boost or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "SceneTesting.h"
#include "kit/booster/CoinBoosterButton.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "ui/booster/TessorinMetaListener.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/PrefabProvider.h"

namespace {

using namespace SceneTesting;
using FelsorSDK::TessoMeta::BoosterViewHost;
using FelsorSDK::TessoMeta::CoinBoosterButton;
using FelsorSDK::TessoMeta::CoinBoosterHandler;

// These tests run the real level scene with a booster handler whose clock, config answer and
// session id are faked. The fixture plugs that handler into the static host links, which scene
// code shares, so its destructor must reset them before the handler goes. Tests boot to the level,
// start a boost, move the fake time by hand and step frames, because the button updates only as
// frames run. What they check is the button's visibility, its timer text and the open conditions
// registered on it.
class CoinBoosterListenerTest : public SceneTest {
protected:
    CoinBoosterListenerTest() {
        CoinBoosterHandler::Links links;
        // Reads the member on each call, so a test moves time just by adding to now; stepping
        // frames leaves it unchanged.
        links.clock = [this] { return now; };
        // Answers at once, within the call, so the config is there before any scene boots. The
        // timer texts below rest on the 600: it is the boost's length in seconds.
        links.fetch = [](const std::string&, std::function<void(std::optional<std::string>)> answer) {
            answer(std::string("30,600"));
        };
        links.reportStart = [](const std::string&, float) {};
        links.reportEnd = [](const std::string&) {};
        links.newSessionId = [] { return std::string("id"); };
        handler = std::make_unique<CoinBoosterHandler>(std::move(links));
        // Without Setup: it would look for the SDK root before the boot makes one.
        handler->GetConfig();
        // The kit root, switched on, with this handler.
        auto& host = BoosterViewHost::Links();
        host.kitEnabled = [] { return true; };
        host.handler = [this] { return handler.get(); };
        host.showBoosterPopup = [] {};
        host.showConfirmationPopup = [] {};
    }
    // The links hold lambdas that capture this fixture; left in place they would dangle and carry
    // over into the next test.
    ~CoinBoosterListenerTest() override { BoosterViewHost::Links() = {}; }

    // True once the game window is fully shown, not merely once the scene is loaded; the button
    // stays hidden until then.
    bool ToLevel() {
        if (!BootToMenu() || !PlayToLevel()) return false;
        return StepUntil([] { return SceneUI()->GameWindow()->IsShown(); });
    }
    static CoinBoosterButton* Button() { return Engine::GameObject::FindObjectOfType<CoinBoosterButton>(); }
    static TessorinMetaListener* Listener() {
        return Engine::GameObject::FindObjectOfType<TessorinMetaListener>(true);
    }

    float now = 50.0f;
    std::unique_ptr<CoinBoosterHandler> handler;
};

TEST_F(CoinBoosterListenerTest, TheButtonHidesUnderAGamePopupAndWithTheGameWindowEvenDuringABoost) {
    ASSERT_TRUE(ToLevel());
    CoinBoosterButton* button = Button();
    ASSERT_NE(button, nullptr) << "the level scene carries the button";
    ASSERT_EQ(Listener()->coinBoosterButton.Get(), button);
    handler->AddBoosterData();
    // 600 - 1.5 leaves 598.5 s, and the text drops the fraction: 9:58.
    now += 1.5f;
    Step(2);
    ASSERT_TRUE(button->visible);
    EXPECT_EQ(button->_timerText->GetText(), "9:58");

    UI::Popups::PopupService::ShowPopup<UI::Popups::HealthPopup>();
    ASSERT_TRUE(StepUntil([] { return UI::Popups::PrefabProvider::AnyPopupEnabledAndActive(); }));
    Step();
    EXPECT_FALSE(button->visible) << "a game popup is up";
    UI::Popups::PopupService::HidePopup<UI::Popups::HealthPopup>();
    ASSERT_TRUE(StepUntil([] { return !UI::Popups::PrefabProvider::AnyPopupEnabledAndActive(); }));
    Step();
    EXPECT_TRUE(button->visible);

    SceneUI()->GameWindow()->Enable(false);
    Step();
    EXPECT_FALSE(button->visible) << "the game window is hidden";
    SceneUI()->GameWindow()->Enable(true, 0, 0);
    // Showing the window takes frames even with zero arguments, so wait for it before looking at
    // the button.
    ASSERT_TRUE(StepUntil([] { return SceneUI()->GameWindow()->IsShown(); }));
    Step();
    EXPECT_TRUE(button->visible);
}

TEST_F(CoinBoosterListenerTest, TheConditionIsAddedAtStartAndRemovedForGoodAtDisable) {
    ASSERT_TRUE(ToLevel());
    CoinBoosterButton* button = Button();
    TessorinMetaListener* listener = Listener();
    ASSERT_TRUE(button && listener);
    // Conditions compare by object and method, so this freshly built one matches the one the
    // listener registered itself.
    const CoinBoosterButton::OpenCondition condition(listener, &TessorinMetaListener::BoosterOpenCondition);
    auto count = [&] { return static_cast<int>(button->OpenConditionCount(condition)); };
    EXPECT_EQ(count(), 1);
    listener->SetEnabled(false);
    EXPECT_EQ(count(), 0);
    listener->SetEnabled(true);
    Step(2);
    EXPECT_EQ(count(), 0) << "not added again";
}

TEST_F(CoinBoosterListenerTest, ALevelLeftAndPlayedAgainDuringABoostGivesAWorkingButton) {
    ASSERT_TRUE(ToLevel());
    handler->AddBoosterData();
    Step(2);
    ASSERT_TRUE(Button() && Button()->visible);
    // Leaving the level destroys its button and listener mid-boost.
    Engine::SceneManager::LoadScene(Infrastructure::GameScenes::Menu);
    ASSERT_TRUE(StepUntil([] { return Menu() && Menu()->GetGameObject()->ActiveInHierarchy(); }));
    Step(2);
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(StepUntil([] { return SceneUI()->GameWindow()->IsShown(); }));
    // The boost began at 50 and the clock now reads 111, so 600 - 61 = 539 s remain, shown as
    // 8:59. The boost lives in the handler, which outlasts the scene.
    now += 61.0f;
    Step(2);
    CoinBoosterButton* button = Button();
    ASSERT_NE(button, nullptr);
    // Look the listener up again here: the one from the first visit is destroyed.
    const CoinBoosterButton::OpenCondition condition(Listener(), &TessorinMetaListener::BoosterOpenCondition);
    EXPECT_EQ(button->OpenConditionCount(condition), 1u) << "the new listener's condition alone";
    EXPECT_EQ(button->OpenConditionCount(), 2u) << "its own and the listener's";
    EXPECT_TRUE(button->visible);
    EXPECT_EQ(button->_timerText->GetText(), "8:59");
}

TEST_F(CoinBoosterListenerTest, LogWritesTheBoosterLine) {
    // Drops what the fixture's setup logged, so a match can only come from the call below.
    logs.Clear();
    TessorinMetaListener::Log("shown");
    bool found = false;
    // The whole message must match, including the space after the text.
    for (const auto& entry : logs.Entries())
        found = found || entry.message == "[CoinBooster]: shown ";
    EXPECT_TRUE(found);
}

} // namespace
