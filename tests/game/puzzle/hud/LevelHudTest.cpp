// The in-level overlay, the timer's looks and the frozen frame.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Input.h"
#include "Engine/Screen.h"
#include "Engine/UI/UI.h"
#include "engine/EngineTesting.h"
#include "flow/state/Haptics.h"
#include "flow/state/PauseManager.h"
#include "puzzle/level/ActionToPlay.h"
#include "puzzle/level/FrozenFrame.h"
#include "puzzle/level/TimerView.h"

namespace {

using Engine::Color;
using Engine::Vector3;
using Infrastructure::HapticPreset;

// Seconds per frame, so 50 frames make a second; the frame counts in the tests rest on it.
constexpr float kStep = 0.02f;

class HudTest : public EngineTesting::EngineTest {
protected:
    Engine::UI::Canvas* canvas = nullptr;

    void SetUp() override {
        app->Start();
        // Fixes the middle of the screen at (270, 480), the point the tests tap to hit the button.
        Engine::Screen::SetSize(540, 960);
        // Carries the injected pointer to the UI; without it a button would get no taps.
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Engine::UI::Canvas>();
    }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kStep);
    }
    void Tap(float x, float y) {
        // Press and release each get a frame of their own, so the input is seen as two changes. A
        // tap therefore takes two frames of any running fade.
        Engine::Input::InjectPointerDown(x, y);
        Frame();
        Engine::Input::InjectPointerUp(x, y);
        Frame();
    }
    static std::vector<HapticPreset> Played() {
        std::vector<HapticPreset> out;
        for (const auto& r : Infrastructure::Haptics::Recording()->Played())
            out.push_back(r.preset);
        return out;
    }
    static Engine::UI::RectTransform* Stretch(Engine::GameObject* object) {
        auto* rect = Engine::UI::RequireRectTransform(object);
        // Anchors in the parent's corners with no extra size make the rectangle fill its parent.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        return rect;
    }
};

// A full-screen overlay whose button covers the middle of the screen.
class ActionToPlayTest : public HudTest {
protected:
    UI::ActionToPlay* overlay = nullptr;
    int completed = 0;

    void MakeOverlay(bool blockedControl) {
        auto* object = Engine::UI::CreateUIObject("ActionToPlay", canvas->GetTransform());
        Stretch(object);
        // Kept inactive while it is put together and switched on only once the overlay's three
        // references are set.
        object->SetActive(false);
        auto* group = object->AddComponent<Engine::UI::CanvasGroup>();
        auto* image = object->AddComponent<Engine::UI::Image>();
        auto* buttonObject = Engine::UI::CreateUIObject("Button", object->GetTransform());
        auto* rect = Engine::UI::RequireRectTransform(buttonObject);
        // Centred on a 540 by 960 screen this spans x 170 to 370 and y 380 to 580, so (40, 900)
        // lies well outside it.
        rect->SetSizeDelta({200, 200});
        buttonObject->AddComponent<Engine::UI::Image>();
        auto* button = buttonObject->AddComponent<Engine::UI::Button>();
        overlay = object->AddComponent<UI::ActionToPlay>();
        overlay->_canvasGroup = group;
        overlay->_button = button;
        overlay->_image = image;
        object->SetActive(true);
        overlay->Init(blockedControl, 0.5f);
        // The scene UI's handler hides the overlay first.
        overlay->OnComplete.Add([this] {
            // Hiding starts the fade, during which the object stays active; the tests check that
            // taps then raise nothing more.
            overlay->HideView();
            ++completed;
        });
        overlay->ShowView();
        Frame();
    }
};

TEST_F(ActionToPlayTest, FreeControlStartsOnAnyTapWithoutHaptic) {
    MakeOverlay(false);
    // The button is off in this mode, so the tap that starts play cannot have come through it.
    EXPECT_FALSE(overlay->_button->GetInteractable());
    EXPECT_FALSE(overlay->_image->raycastTarget) << "taps pass through";
    Tap(40, 900);
    EXPECT_EQ(completed, 1);
    Frame(2);
    EXPECT_TRUE(Played().empty());
    // A second tap during the fade raises nothing; the overlay is gone after it.
    Frame(5);
    EXPECT_TRUE(overlay->GetGameObject()->ActiveSelf());
    // Aimed at the button, where a tap would be most likely to count, seven frames after the first
    // tap ended.
    Tap(270, 480);
    EXPECT_EQ(completed, 1);
    // By now 34 frames (0.68 s) have gone by since the first tap, and the fade has to be over.
    Frame(25);
    EXPECT_FALSE(overlay->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(overlay->_canvasGroup->alpha, 0, 1e-5f);
}

TEST_F(ActionToPlayTest, BlockedControlStartsOnlyFromItsButtonWithALightHaptic) {
    MakeOverlay(true);
    EXPECT_TRUE(overlay->_button->GetInteractable());
    EXPECT_TRUE(overlay->_image->raycastTarget);
    // The same point that starts play in the free mode does nothing here.
    Tap(40, 900);
    EXPECT_EQ(completed, 0) << "off the button";
    Tap(270, 480);
    EXPECT_EQ(completed, 1);
    Frame(2);
    // Comparing the whole list shows that the tap beside the button played nothing and the one on
    // it played a single haptic.
    EXPECT_EQ(Played(), (std::vector<HapticPreset>{HapticPreset::LightImpact}));
    Frame(3);
    Tap(270, 480);
    EXPECT_EQ(completed, 1) << "fading out";
}

TEST_F(ActionToPlayTest, ShowingAgainDuringTheFadeKeepsTheOverlay) {
    MakeOverlay(false);
    Tap(40, 900);
    Frame(5);
    overlay->ShowView();
    // 40 frames are more than the fade needs to finish, so one still running would have hidden the
    // overlay by now.
    Frame(40);
    EXPECT_TRUE(overlay->GetGameObject()->ActiveSelf());
    EXPECT_EQ(overlay->_canvasGroup->alpha, 1.0f);
    Tap(40, 900);
    // Showing it again also arms it again: the next tap completes a second time.
    EXPECT_EQ(completed, 2);
}

class TimerViewTest : public HudTest {
protected:
    UI::TimerView* view = nullptr;
    Engine::Transform* pulse = nullptr;
    Engine::UI::Text* digits = nullptr;
    Engine::UI::Image* icon = nullptr;
    // The two sprites differ in size, so the tests can tell whether the icon was resized together
    // with the swap.
    Engine::UI::SpriteRef clock = Engine::UI::Sprite::Create("clock", {40, 40});
    Engine::UI::SpriteRef snow = Engine::UI::Sprite::Create("snowflake", {64, 48});
    const Color resting = {0.9f, 0.9f, 0.9f, 1};

    void SetUp() override {
        HudTest::SetUp();
        auto* object = Engine::UI::CreateUIObject("Timer", canvas->GetTransform());
        pulse = Engine::UI::CreateUIObject("Pulse", object->GetTransform())->GetTransform();
        // A resting scale other than 1 tells an absolute target from a relative one: the peak is
        // 1.2, where 0.8 * 1.2 would give 0.96.
        pulse->SetLocalScale({0.8f, 0.8f, 0.8f});
        digits = Engine::UI::CreateUIObject("Digits", pulse)->AddComponent<Engine::UI::Text>();
        digits->SetColor(resting);
        icon = Engine::UI::CreateUIObject("Icon", pulse)->AddComponent<Engine::UI::Image>();
        icon->SetSprite(clock);
        icon->SetNativeSize();
        object->SetActive(false);
        view = object->AddComponent<UI::TimerView>();
        view->_scaleTransform = pulse;
        view->_timerText = digits;
        view->_timerIcon = icon;
        view->_freezeIcon = snow;
        object->SetActive(true);
    }
    float Scale() const { return pulse->GetLocalScale().x; }
};

TEST_F(TimerViewTest, AlertPulsesOnceEvenWhenStartedTwiceAndStopRestores) {
    view->StartAlert();
    view->StartAlert();
    // A second tween on the same transform would compete with the first, and stopping one would
    // leave the other running.
    EXPECT_EQ(Engine::Tweens::LiveCount(), 1) << "one pulse";
    EXPECT_EQ(digits->GetColor(), view->_timerAlertColor);
    Frame(60); // 1.2 s: the top of the pulse
    EXPECT_NEAR(Scale(), 1.2f, 0.02f) << "absolute, not relative to the resting 0.8";
    Frame(60);
    EXPECT_NEAR(Scale(), 0.8f, 0.02f) << "and back";
    // 0.6 s into the second round the scale is rising again, and stopping here makes the restore
    // start from a scale that is off its resting value.
    Frame(30);
    EXPECT_GT(Scale(), 0.85f) << "without end";
    view->StopAlert();
    EXPECT_EQ(Engine::Tweens::LiveCount(), 0);
    EXPECT_EQ(pulse->GetLocalScale(), Vector3(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(digits->GetColor(), resting);
}

TEST_F(TimerViewTest, FreezeSwapsColourAndIconAndUnfreezeKeepsThePulse) {
    view->StartAlert();
    view->EnableFreeze(true);
    EXPECT_EQ(digits->GetColor(), view->_freezeTimerColor);
    EXPECT_EQ(icon->GetActiveSprite(), snow);
    // The size follows the sprite's own 64 by 48; the clock's 40 by 40 would distort the
    // snowflake.
    EXPECT_EQ(icon->GetRectTransform()->GetSizeDelta(), Engine::Vector2(64, 48));
    Frame(10);
    view->EnableFreeze(false);
    EXPECT_EQ(digits->GetColor(), resting) << "the resting colour, during an alert too";
    EXPECT_EQ(icon->GetActiveSprite(), clock);
    EXPECT_EQ(icon->GetRectTransform()->GetSizeDelta(), Engine::Vector2(40, 40));
    // Taken 10 frames into a rise that lasts 60, so the next 10 must give a larger scale if the
    // pulse still runs.
    const float before = Scale();
    Frame(10);
    EXPECT_GT(Scale(), before) << "the pulse goes on";
}

class FrozenFrameTest : public HudTest {
protected:
    // The test keeps its own share of the manager, so it can still raise events after the
    // component is destroyed.
    std::shared_ptr<Infrastructure::PauseManager> pause = std::make_shared<Infrastructure::PauseManager>();
    UI::FrozenFrame* frozen = nullptr;
    Engine::UI::Image* image = nullptr;

    void SetUp() override {
        HudTest::SetUp();
        auto* object = Engine::UI::CreateUIObject("Frozen", canvas->GetTransform());
        image = object->AddComponent<Engine::UI::Image>();
        frozen = object->AddComponent<UI::FrozenFrame>();
        frozen->_frame = image;
        Engine::DiContainer container;
        container.BindInstance(pause);
        // The component gets its pause manager here by hand; the events raised in the test reach
        // it through this instance.
        frozen->InjectFrom(container);
        Frame();
    }
};

TEST_F(FrozenFrameTest, FadesInOnFreezeAndVanishesAtOnceOnUnfreeze) {
    EXPECT_EQ(image->GetColor(), Color(1, 1, 1, 0));
    pause->OnTimeFreezeEvent.Invoke();
    // 0.26 s, part of the way through the fade-in. The limits are wide so that they do not depend
    // on the exact curve.
    Frame(13);
    EXPECT_GT(image->GetColor().a, 0.2f);
    EXPECT_LT(image->GetColor().a, 0.9f);
    pause->OnTimeUnfreezeEvent.Invoke();
    // Read with no frame in between, so the picture must be cleared inside the event itself.
    EXPECT_EQ(image->GetColor(), Color(1, 1, 1, 0)) << "no fade out";
    // A fade-in left running would write its alpha again during these frames.
    Frame(20);
    EXPECT_EQ(image->GetColor().a, 0) << "the fade-in does not come back";

    pause->OnTimeFreezeEvent.Invoke();
    Frame(30);
    EXPECT_EQ(image->GetColor(), Color(1, 1, 1, 1));
    // Destroyed while frozen and fully shown. A handler left on the event would be called on an
    // object that no longer exists.
    Engine::Object::DestroyImmediate(frozen->GetGameObject());
    EXPECT_NO_THROW(pause->OnTimeUnfreezeEvent.Invoke()) << "unsubscribed when destroyed";
}

} // namespace
