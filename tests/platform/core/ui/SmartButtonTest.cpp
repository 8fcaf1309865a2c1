#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIButtonManager.h"
#include "core/ui/UIManager.h"

using namespace TessorinSDK;

namespace {

constexpr float kStep = 0.01f;

// A smart button of 200 x 100 at the screen's bottom left corner (100, 100) on an overlay canvas,
// pressed and released through the pointer as a player does.
class SmartButtonTest : public ::testing::Test {
protected:
    SmartButtonTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        Engine::Screen::SetSize(1000, 2000);
        app->Start();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Engine::UI::Canvas>();
        registry = Engine::ScriptableObject::CreateInstance<UIButtonManager>();
    }
    ~SmartButtonTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Configured before it wakes.
    UIButtonExtension* Make(const std::string& name,
                            const std::function<void(UIButtonExtension&)>& shape = {}) {
        auto* object = Engine::UI::CreateUIObject(name, canvas->GetTransform());
        object->SetActive(false);
        auto* rect = Engine::UI::RequireRectTransform(object);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({100, 100});
        rect->SetSizeDelta({200, 100});
        object->AddComponent<Engine::UI::Image>();
        auto* button = object->AddComponent<Engine::UI::Button>();
        button->onClick.Add([this] { clicks.push_back(Engine::Time::GameTime()); });
        auto* smart = object->AddComponent<UIButtonExtension>();
        smart->_buttonManager = registry;
        if (shape) shape(*smart);
        object->SetActive(true);
        Frame();
        return smart;
    }
    void Frame() { app->Step(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Presses at (x, y); returns the game time the press was seen.
    float Press(float x = 200, float y = 150) {
        Engine::Input::InjectPointerDown(x, y);
        Frame();
        return Engine::Time::GameTime();
    }
    void Release(float x = 200, float y = 150) {
        Engine::Input::InjectPointerUp(x, y);
        Frame();
    }

    std::unique_ptr<Engine::Application> app;
    Engine::UI::Canvas* canvas = nullptr;
    std::shared_ptr<UIButtonManager> registry;
    std::vector<float> clicks;
    Engine::LogCapture log;
};

TEST_F(SmartButtonTest, APlainButtonClicksOnceOnReleaseInsideWhileInteractable) {
    auto* smart = Make("Plain");
    Press();
    EXPECT_TRUE(smart->IsPressed);
    Release();
    EXPECT_FALSE(smart->IsPressed);
    EXPECT_EQ(clicks.size(), 1u) << "the extension's click, not the button's own as well";

    Press();
    Engine::Input::InjectPointerMove(600, 600);
    Frame();
    Release(600, 600);
    EXPECT_EQ(clicks.size(), 1u) << "released outside";

    Press();
    smart->SetInteractableState(false);
    Release();
    EXPECT_EQ(clicks.size(), 1u) << "no longer interactable when released";

    Press();
    Release();
    EXPECT_EQ(clicks.size(), 1u) << "a press on a button that is not interactable is ignored";
}

TEST_F(SmartButtonTest, AHeldContinuousButtonRepeatsFasterAndFaster) {
    auto* smart = Make("Repeat", [](UIButtonExtension& b) { b.IsContinuous = true; });
    float pressed = Press();
    Frames(28); // 0.29 s
    Release();
    EXPECT_TRUE(clicks.empty()) << "a tap shorter than the first delay";

    pressed = Press();
    while (Engine::Time::GameTime() - pressed < 1.6f)
        Frame();
    Release();
    const std::vector<float> expected = {0.5f, 1.0f, 1.3875f, 1.5331f, 1.5831f};
    ASSERT_EQ(clicks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const float at = clicks[i] - pressed;
        EXPECT_GE(at, expected[i] - 0.001f) << i;
        EXPECT_LE(at, expected[i] + 2 * kStep + 0.001f)
            << i << ": each wait ends on the first frame after it";
    }
    Frames(100);
    EXPECT_EQ(clicks.size(), expected.size()) << "the repeat stopped with the release";
    EXPECT_FALSE(smart->IsPressed);
}

TEST_F(SmartButtonTest, ALongPressLetGoAt60PercentReportsRisingProgressThenZeroAndDoesNotClick) {
    std::vector<float> progress;
    auto* smart = Make("Hold", [&](UIButtonExtension& b) {
        b.IsLongPress = true;
        b.OnPressing = [&](float p) { progress.push_back(p); };
    });
    const float pressed = Press();
    while (Engine::Time::GameTime() - pressed < 0.6f - kStep / 2)
        Frame();
    Release();
    ASSERT_GE(progress.size(), 3u);
    for (size_t i = 1; i + 1 < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_NEAR(progress[progress.size() - 2], 0.6f, 0.02f);
    EXPECT_EQ(progress.back(), 0.0f) << "the release resets it";
    EXPECT_TRUE(clicks.empty());

    // Held to the end: one click at full progress, none at the release.
    progress.clear();
    Press();
    Frames(130);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(progress.back(), 1.0f);
    Release();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(smart->_pressingTime > 0.99f, true);
}

TEST_F(SmartButtonTest, BothModesAtOnceAreReportedAtWake) {
    Make("Both", [](UIButtonExtension& b) {
        b.IsLongPress = true;
        b.IsContinuous = true;
    });
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{"LongPress and Continuous cannot be true at the same time."});
}

TEST_F(SmartButtonTest, LoadingDisablesTheButtonAndEnablingEndsIt) {
    auto* indicator = Engine::UI::CreateUIObject("Spinner", canvas->GetTransform());
    std::vector<bool> changes;
    auto* smart = Make("Load", [&](UIButtonExtension& b) { b._loadingIndicator = indicator; });
    smart->OnInteractableStateChanged += [&](bool on) { changes.push_back(on); };
    EXPECT_FALSE(indicator->ActiveSelf()) << "hidden at wake";

    smart->SetLoading(true);
    EXPECT_TRUE(smart->IsLoading);
    EXPECT_FALSE(smart->button->GetInteractable());
    EXPECT_TRUE(indicator->ActiveSelf());
    Press();
    Release();
    EXPECT_TRUE(clicks.empty());

    smart->SetDisabled(false);
    EXPECT_FALSE(smart->IsLoading);
    EXPECT_TRUE(smart->button->GetInteractable());
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    smart->SetInteractableState(true);
    EXPECT_EQ(changes.size(), 2u) << "the current value changes nothing";
}

TEST_F(SmartButtonTest, ColoursAndSpritesFollowTheState) {
    auto normal = Engine::UI::Sprite::Create("normal", {200, 100});
    auto pressedSprite = Engine::UI::Sprite::Create("pressed", {200, 100});
    Engine::UI::Image* face = nullptr;
    Engine::UI::Text* label = nullptr;
    auto* smart = Make("Look", [&](UIButtonExtension& b) {
        face = b.GetGameObject()->GetComponent<Engine::UI::Image>();
        label = Engine::UI::CreateUIObject("Label", b.GetGameObject()->GetTransform())
                    ->AddComponent<Engine::UI::Text>();
        b._imageColorInfos.push_back({face});
        b._textColorInfos.push_back({label, {1, 1, 0, 1}, {0.2f, 0.2f, 0.2f, 1}});
        // No disabled sprite: disabled shows the normal one.
        b._imageStateInfos.push_back({face, normal, pressedSprite, nullptr});
    });
    EXPECT_EQ(smart->button->transition, Engine::UI::Selectable::Transition::None) << "the sprites take over";
    EXPECT_EQ(face->GetSprite(), normal);
    const Engine::Vector2 rest = face->GetRectTransform()->GetAnchoredPosition();

    Press();
    EXPECT_EQ(face->GetSprite(), pressedSprite);
    EXPECT_EQ(face->GetRectTransform()->GetAnchoredPosition().y, rest.y - 2) << "2 units down";
    Release();
    EXPECT_EQ(face->GetSprite(), normal);
    EXPECT_EQ(face->GetRectTransform()->GetAnchoredPosition().y, rest.y);

    smart->SetDisabled(true);
    EXPECT_EQ(face->GetColor(), (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(label->GetColor(), (Engine::Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(face->GetSprite(), normal);
    smart->SetDisabled(false);
    EXPECT_EQ(face->GetColor(), (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(label->GetColor(), (Engine::Color{1, 1, 0, 1}));
}

TEST_F(SmartButtonTest, TheRegistryHoldsEnabledButtonsOnceAndHearsEveryClick) {
    std::vector<std::string> heard;
    registry->OnSmartButtonClicked +=
        [&](UIButtonExtension* b) { heard.push_back(b->GetGameObject()->GetName()); };
    auto* first = Make("First");
    auto* second = Make("Second", [](UIButtonExtension& b) {
        b.GetGameObject()->GetComponent<Engine::UI::RectTransform>()->SetAnchoredPosition({400, 100});
    });
    registry->AddSmartButton(first); // enabled twice without a disable
    ASSERT_EQ(registry->SmartButtons().size(), 2u);
    EXPECT_EQ(registry->SmartButtons()[0], first);
    EXPECT_EQ(registry->SmartButtons()[1], second);

    Press();
    Release();
    second->button->onClick.Invoke(); // however the click fired
    EXPECT_EQ(heard, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(clicks.size(), 2u) << "one listener per button";

    second->SetEnabled(false);
    EXPECT_EQ(registry->SmartButtons().size(), 1u);
    second->button->onClick.Invoke();
    EXPECT_EQ(heard.size(), 2u) << "a disabled extension's clicks are not heard";
    second->SetEnabled(true);
    EXPECT_EQ(registry->SmartButtons().size(), 2u);

    Engine::Object::Destroy(first->GetGameObject());
    Frame();
    ASSERT_EQ(registry->SmartButtons().size(), 1u);
    EXPECT_EQ(registry->SmartButtons()[0], second);
}

TEST_F(SmartButtonTest, ThePanelManagerLogsEverySmartButtonClickWhileEnabled) {
    UIManager* manager = BuildPanelCanvas(nullptr, nullptr, registry);
    ASSERT_EQ(manager->_uiButtonManager, registry);
    auto* smart = Make("BuyButton");
    smart->button->onClick.Invoke();
    Press();
    Release();
    auto lines = log.Messages(Engine::LogLevel::Info);
    std::erase_if(lines,
                  [](const std::string& line) { return line.rfind("Smart button clicked: ", 0) != 0; });
    EXPECT_EQ(lines, (std::vector<std::string>{"Smart button clicked: BuyButton",
                                               "Smart button clicked: BuyButton"}));

    manager->SetEnabled(false);
    smart->button->onClick.Invoke();
    lines = log.Messages(Engine::LogLevel::Info);
    std::erase_if(lines,
                  [](const std::string& line) { return line.rfind("Smart button clicked: ", 0) != 0; });
    EXPECT_EQ(lines.size(), 2u);
}

} // namespace
