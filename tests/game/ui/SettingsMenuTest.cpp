// The settings button's menu: folded shut once laid out, opened and closed by clicks, snapped
// shut by its close button; a long press only logs.
#include <algorithm>

#include <gtest/gtest.h>

#include "UiTesting.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/buttons/SettingsExpandButton.h"

namespace {

using namespace UiTesting;
using UI::Buttons::SettingsExpandButton;

class SettingsMenuTest : public UiTest {
protected:
    SettingsMenuTest() {
        auto* canvas = Engine::UI::CreateUIObject("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        Engine::UI::RequireRectTransform(canvas)->SetSizeDelta({1080, 1920});
        auto* object = Engine::UI::CreateUIObject("Settings", canvas->GetTransform());
        // Kept inactive until every reference is set, as the button uses its rectangle, the menu
        // and the close button once it wakes.
        object->SetActive(false);
        object->AddComponent<Engine::UI::Image>();
        object->AddComponent<Engine::UI::Button>();
        settings = object->AddComponent<SettingsExpandButton>();
        settings->_myRect = Engine::UI::RequireRectTransform(object);
        settings->_myRect->SetSizeDelta({200, 90});
        auto* menu = Engine::UI::CreateUIObject("Menu", canvas->GetTransform());
        menu->AddComponent<Engine::UI::CanvasGroup>();
        rect = Engine::UI::RequireRectTransform(menu);
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        // With both anchors on the same point the size delta is the size itself, so the menu
        // starts with a height of 0, as if its layout had not run yet.
        rect->SetSizeDelta({200, 0});
        settings->_expandRect = rect;
        settings->_expandCanvas = menu->GetComponent<Engine::UI::CanvasGroup>();
        settings->_openDuration = 0.3f;
        close = MakeButton<UI::Buttons::HideSettingsButton>("Close", menu->GetTransform());
        settings->_settingsButton = close;
        object->SetActive(true);
    }
    float MenuY() const { return rect->GetTransform()->GetLocalPosition().y; }
    // Calls the pointer handlers directly, so the hold is timed by the frames stepped between the
    // two calls.
    void Press(bool down) {
        Engine::UI::PointerEventData pointer;
        if (down)
            settings->OnPointerDown(pointer);
        else
            settings->OnPointerUp(pointer);
    }

    SettingsExpandButton* settings = nullptr;
    Engine::UI::RectTransform* rect = nullptr;
    UI::Buttons::HideSettingsButton* close = nullptr;
};

// The shut place is found from the menu's height, so folding has to wait until there is one: at
// 400 the menu sits 400 up, and open it is back at 0. Opening takes 0.3 s, 18 frames, so 6 frames
// are midway and 26 are past the end. The button's lower edge goes to -400 when open and returns
// to 0.
TEST_F(SettingsMenuTest, TheMenuWaitsForItsHeightThenSnapsShutAndClicksOpenAndCloseIt) {
    Step(5);
    EXPECT_EQ(MenuY(), 0) << "no height yet, nothing moved";
    rect->SetSizeDelta({200, 400});
    Step(3);
    EXPECT_NEAR(MenuY(), 400, 1e-3f) << "shut: moved up by its height";
    EXPECT_NEAR(settings->_myRect->GetOffsetMin().y, 0, 1e-3f);
    EXPECT_FALSE(settings->_expandCanvas->interactable);

    settings->ClickButton();
    EXPECT_TRUE(settings->IsActivated());
    Step(6);
    EXPECT_GT(MenuY(), 0);
    EXPECT_FALSE(settings->_expandCanvas->interactable) << "not before the menu is open";
    Step(20);
    EXPECT_NEAR(MenuY(), 0, 1e-3f);
    EXPECT_TRUE(settings->_expandCanvas->interactable);
    EXPECT_NEAR(settings->_myRect->GetOffsetMin().y, -400, 1e-3f)
        << "the button's rectangle reaches over the menu";

    close->ClickButton();
    EXPECT_FALSE(settings->IsActivated());
    Step(2);
    EXPECT_NEAR(MenuY(), 400, 1e-3f) << "snapped shut";
    EXPECT_FALSE(settings->_expandCanvas->interactable);
    EXPECT_NEAR(settings->_myRect->GetOffsetMin().y, 0, 1e-3f) << "and back";
}

// Two presses of 120 frames make 4 s, and the 30 frames before the exit bring it to 4.5 s. The
// exit stops the count but keeps it, so the last press needs only another half second.
TEST_F(SettingsMenuTest, PressesAddUpToFiveSecondsBeforeTheLogAndLeavingStopsTheCountWithoutResettingIt) {
    for (int press = 0; press < 2; ++press) {
        Press(true);
        Step(120);
        Press(false);
    }
    EXPECT_FALSE(logs.Contains("ShowMediationDebugger"));
    Press(true);
    Step(30);
    Engine::UI::PointerEventData pointer;
    settings->OnPointerExit(pointer);
    Step(120);
    EXPECT_FALSE(logs.Contains("ShowMediationDebugger")) << "the drag off stopped the count";
    EXPECT_NEAR(settings->HoldTime(), 4.5f, 0.05f);
    Press(true);
    // One frame more than the missing 30, so that rounding in the summed time cannot leave it just
    // under five seconds.
    Step(31);
    EXPECT_TRUE(logs.Contains("ShowMediationDebugger"));
    EXPECT_EQ(settings->HoldTime(), 0);
    // The button is still held for over six seconds, longer than the limit, so a count that went
    // on would log a second time.
    Step(400);
    const auto lines = logs.Messages(Engine::LogLevel::Info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ShowMediationDebugger"), 1)
        << "the press ended with the log";
}

} // namespace
