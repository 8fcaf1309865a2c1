// The platform debugger on the SDK's panel canvas as the program boots it from the shipped data:
// absent unless switched on; switched on, its access button sits in the canvas's top right corner
// and its panel opens by name over the SDK's other panels and closes back to them.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Externals/Ping.h"
#include "PlayTesting.h"
#include "core/startup/InternetDetector.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "debugger/DebugPanelAccessButton.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/UIPanelDebuggerController.h"
#include "play/SdkLinks.h"

namespace {

namespace Dbg = TessorinSDK::Debugger;

class DebuggerBootTest : public PlayTesting::OwnDataTest {
protected:
    DebuggerBootTest() : OwnDataTest("debugger_boot") {
        Engine::Screen::SetSize(1080, 1920);
        // Offline: the start-up holds at its first gate, behind the retry panel.
        TessorinSDK::InternetDetector::SetHttpProbeUrls({"http://127.0.0.1:9/generate_204"});
        Externals::Ping::SetScript({false, 0.05f, 20});
    }
    void Boot() {
        ASSERT_NE(Gameplay::CreateSdk(), nullptr);
        for (int i = 0; i < 5; ++i)
            app->Step(1.0f / 60.0f);
    }
    static TessorinSDK::UIManager* Manager() {
        return Engine::GameObject::FindObjectOfType<TessorinSDK::UIManager>();
    }
    static std::string TopPanel() {
        auto* top = Manager() ? Manager()->GetTopOpenedPanel() : nullptr;
        return top ? top->GetGameObject()->GetName() : "";
    }

};

TEST_F(DebuggerBootTest, OffByDefaultNothingOfTheDebuggerIsLeft) {
    Boot();
    ASSERT_NE(Manager(), nullptr);
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<Dbg::DebugPanelAccessButton>(true).empty());
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<Dbg::UIPanelDebuggerController>(true).empty());
    EXPECT_EQ(Manager()->GetPanelByName("PanelDebugger"), nullptr);
}

TEST_F(DebuggerBootTest, SwitchedOnThePanelOpensOverTheOthersAndClosesBackToThem) {
    Dbg::DebuggerUtilities::SetDebuggerEnabled(true);
    Boot();
    auto buttons = Engine::GameObject::FindObjectsOfType<Dbg::DebugPanelAccessButton>();
    ASSERT_EQ(buttons.size(), 1u);
    const Engine::Rect r = Engine::UI::RectTransformUtility::ScreenRect(
        Engine::UI::RequireRectTransform(buttons[0]->GetGameObject()));
    EXPECT_GT(r.x, 1080 / 2);
    EXPECT_NEAR(r.y + r.height, 1920, 40);

    auto events = Engine::Assets::Load<TessorinSDK::UIGameEvent>("sdk/UIGameEvent");
    ASSERT_NE(events, nullptr);
    events->OpenPanel("PanelNoInternet");
    app->Step(1.0f / 60.0f);
    ASSERT_EQ(TopPanel(), "PanelNoInternet");
    events->OpenPanel("PanelDebugger");
    app->Step(1.0f / 60.0f);
    ASSERT_EQ(TopPanel(), "PanelDebugger");
    auto* controller = Engine::GameObject::FindObjectOfType<Dbg::UIPanelDebuggerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->_screenNameText->GetText(), "Debugger");
    ASSERT_EQ(controller->ScreenStack().size(), 1u);

    // Back on the home screen closes it in the panel manager too.
    controller->_backButton->onClick.Invoke();
    EXPECT_FALSE(controller->IsOpen());
    EXPECT_EQ(TopPanel(), "PanelNoInternet");
    EXPECT_EQ(controller->ScreenStack().size(), 1u);
}

} // namespace
