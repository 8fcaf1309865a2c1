#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Slider.h"
#include "Externals/Clipboard.h"
#include "debugger/widgets/LogEntryWidget.h"
#include "debugger/widgets/OverrideFieldWidget.h"
#include "platform/debugger/DebuggerTesting.h"

using namespace DebuggerTesting;
using namespace TessorinSDK::Debugger;
using Ext = TessorinSDK::Debugger::DebugScreenExtensions;

namespace {

struct OtherInput : InputData {};

// A canvas to build widgets on; the factory as a new application leaves it, without templates.
class WidgetsFixture : public DebuggerTest {
protected:
    WidgetsFixture() {
        auto* canvasObject = Engine::UI::CreateUIObject("Canvas");
        canvasObject->AddComponent<Engine::UI::Canvas>();
        canvas = canvasObject->GetTransform();
    }
    // A probe screen under the canvas that draws with `draw`, shown once.
    ProbeScreen* Screen(std::function<void(ProbeScreen*)> draw) {
        auto* object = Engine::UI::CreateUIObject("Probe", canvas);
        Engine::UI::StretchToParent(object);
        auto* screen = object->AddComponent<ProbeScreen>();
        screen->draw = std::move(draw);
        return screen;
    }
    Engine::Transform* canvas = nullptr;
    Engine::LogCapture log;
};

class DebugWidgetsTest : public WidgetsFixture {
protected:
    DebugWidgetsTest() { WidgetFactory::Initialize(*WidgetCollection()); }
};

using WidgetFactoryTest = WidgetsFixture;

// Every widget refuses a missing or foreign input with its own message, and stays uninitialized.
TEST_F(DebugWidgetsTest, EachWidgetRefusesForeignInputWithItsMessage) {
    struct Case {
        std::function<Widget*(Engine::Transform*)> make;
        std::string message;
    };
    std::vector<Case> cases = {
        {[](Engine::Transform* p) { return WidgetFactory::InstantiateWidget<LabelWidget>(p); },
         "[DEBUGGER]: Invalid input data for LabelWidget. Expected LabelInputData."},
        {[](Engine::Transform* p) { return WidgetFactory::InstantiateWidget<LabelCopyWidget>(p); },
         "[DEBUGGER]: Invalid input data for LabelWidget. Expected LabelInputData."},
        {[](Engine::Transform* p) { return WidgetFactory::InstantiateWidget<SimpleButtonWidget>(p); },
         "[DEBUGGER]: Invalid input data for SimpleButtonWidget. Expected ButtonInputData."},
        {[](Engine::Transform* p) { return WidgetFactory::InstantiateWidget<ToggleWidget>(p); },
         "[DEBUGGER]: Invalid input data for ToggleWidget. Expected ToggleInputData."},
        {[](Engine::Transform* p) { return WidgetFactory::InstantiateWidget<SliderWidget>(p); },
         "[DEBUGGER]: Invalid input data for SliderWidget. Expected SliderInputData. Got {}"},
        {[](Engine::Transform* p) { return WidgetFactory::InstantiateWidget<InputFieldWidget>(p); },
         "[DEBUGGER]: Invalid input data for InputFieldWidget. Expected InputFieldInputData. Got {}"},
        {[](Engine::Transform* p) { return WidgetFactory::InstantiateWidget<SpacerWidget>(p); },
         "[DEBUGGER]: Invalid input data for SpacerWidget. Expected SpacerInputData."},
        {[](Engine::Transform* p) { return WidgetFactory::InstantiateWidget<HideableArea>(p); },
         "[DEBUGGER]: Invalid input data for HideableArea. Expected HideableAreaInputData. Got {}"},
        {[](Engine::Transform* p) {
             return Engine::Templates::Instantiate(TemplateNames::kOverrideField, p)
                 ->GetComponent<OverrideFieldWidget>();
         },
         "[DEBUGGER]: Invalid input data for OverrideFieldWidget. Expected OverrideFieldInputData."},
        {[](Engine::Transform* p) {
             return Engine::Templates::Instantiate(TemplateNames::kHomeScreen, p)
                 ->GetComponent<DebugHomeScreen>();
         },
         "[DEBUGGER]: Invalid input data for DebugHomeScreen. Expected HomeInputData. Got {}"},
    };
    const std::string foreign = InputClassName(std::make_shared<OtherInput>().get());
    for (const auto& c : cases) {
        for (bool none : {true, false}) {
            log.Clear();
            Widget* widget = c.make(canvas);
            ASSERT_NE(widget, nullptr) << c.message;
            widget->Initialize(none ? nullptr : std::make_shared<OtherInput>());
            std::string expected = c.message;
            if (auto at = expected.find("{}"); at != std::string::npos)
                expected.replace(at, 2, none ? "" : foreign);
            EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{expected});
            EXPECT_FALSE(widget->IsInitialized()) << expected;
        }
    }
    EXPECT_EQ(foreign, "(anonymous namespace)::OtherInput");
}

TEST_F(DebugWidgetsTest, EachBuilderInitializesItsWidgetFromTheArguments) {
    std::vector<std::string> said;
    auto* screen = Screen([&](ProbeScreen* s) {
        Ext::AddLabel(s, "Title", "Value");
        Ext::SimpleButton(s, "Press", [&] { said.push_back("pressed"); });
        Ext::InputField(
            s, "Name", "abc", [&](const std::string& t) { said.push_back("changed " + t); },
            [&](const std::string& t) { said.push_back("ended " + t); });
        Ext::AddSpacer(s, 24);
        Ext::Slider(s, "Volume", 0.25f, 0, 1, false,
                    [&](float v) { said.push_back("slid " + std::to_string(v)); });
    });
    screen->OnScreenShow();
    const auto& w = screen->widgets();
    ASSERT_EQ(w.size(), 5u);
    for (const auto& widget : w)
        EXPECT_TRUE(widget->IsInitialized());
    auto* label = dynamic_cast<LabelWidget*>(w[0].Get());
    EXPECT_EQ(label->Caption(), "Title");
    EXPECT_EQ(label->ValueText(), "Value");
    auto* button = dynamic_cast<SimpleButtonWidget*>(w[1].Get());
    EXPECT_EQ(button->Caption(), "Press");
    button->Click();
    // The first text fires nothing; typed text and the end of the edit do.
    auto* field = dynamic_cast<InputFieldWidget*>(w[2].Get());
    EXPECT_EQ(field->Text(), "abc");
    field->_inputField->SetText("abcd");
    field->_inputField->ActivateInputField();
    field->_inputField->DeactivateInputField();
    auto* spacer = dynamic_cast<SpacerWidget*>(w[3].Get());
    EXPECT_EQ(spacer->_rectTransform->GetSizeDelta(), Engine::Vector2(0, 24));
    auto* slider = dynamic_cast<SliderWidget*>(w[4].Get());
    EXPECT_FLOAT_EQ(slider->_slider->GetValue(), 0.25f);
    slider->_slider->SetValue(0.5f);
    EXPECT_EQ(said, (std::vector<std::string>{"pressed", "changed abcd", "ended abcd", "slid 0.500000"}));
}

TEST_F(DebugWidgetsTest, SliderRoundsWholeNumbersHalvesToEvenAndClampsTheValue) {
    struct Case {
        float value, min, max;
        bool whole;
        float wantValue, wantMin, wantMax;
    };
    const Case cases[] = {
        {2.5f, 0.5f, 10.5f, true, 2, 0, 10},           {20, 0, 10, true, 10, 0, 10},
        {3.5f, -2.5f, 4.5f, true, 4, -2, 4},           {-7, -1.5f, 1.5f, true, -2, -2, 2},
        {2.5f, 0.5f, 10.5f, false, 2.5f, 0.5f, 10.5f},
    };
    for (const auto& c : cases) {
        auto* widget = WidgetFactory::Slider("s", c.value, c.min, c.max, c.whole, nullptr, canvas);
        ASSERT_NE(widget, nullptr);
        auto* slider = widget->_slider.Get();
        EXPECT_EQ(slider->GetWholeNumbers(), c.whole);
        EXPECT_FLOAT_EQ(slider->GetMinValue(), c.wantMin) << c.value;
        EXPECT_FLOAT_EQ(slider->GetMaxValue(), c.wantMax) << c.value;
        EXPECT_FLOAT_EQ(slider->GetValue(), c.wantValue) << c.value;
    }
}

TEST_F(DebugWidgetsTest, ToggleTapsAndToggleReportTheNewState) {
    std::vector<bool> reported;
    auto* toggle = WidgetFactory::Toggle(
        "Switch", false, [&](bool on) { reported.push_back(on); }, canvas);
    ASSERT_NE(toggle, nullptr);
    Frames(1);
    EXPECT_FALSE(toggle->Value());
    EXPECT_EQ(toggle->Caption(), "Switch");
    Tap(toggle->GetGameObject());
    EXPECT_TRUE(toggle->Value());
    Tap(toggle->GetGameObject());
    EXPECT_FALSE(toggle->Value());
    toggle->Toggle();
    EXPECT_TRUE(toggle->Value());
    EXPECT_EQ(reported, (std::vector<bool>{true, false, true}));
    auto* on = WidgetFactory::Toggle("On", true, nullptr, canvas);
    EXPECT_TRUE(on->Value());
    on->Toggle();
    EXPECT_FALSE(on->Value());
}

TEST_F(DebugWidgetsTest, ReloadedLabelFollowsItsFunctionOnlyWhileTheScreenShows) {
    int counter = 0;
    auto* screen = Screen([&](ProbeScreen* s) {
        Ext::AddLabel(s, "Counter", "start", [&] { return std::to_string(counter); });
        Ext::AddLabel(s, "Still", "fixed");
    });
    screen->OnScreenShow();
    auto* live = dynamic_cast<LabelWidget*>(screen->widgets()[0].Get());
    auto* still = dynamic_cast<LabelWidget*>(screen->widgets()[1].Get());
    EXPECT_EQ(live->ValueText(), "start");
    counter = 7;
    Frames(1);
    EXPECT_EQ(live->ValueText(), "7");
    EXPECT_EQ(still->ValueText(), "fixed");
    screen->GetGameObject()->SetActive(false);
    counter = 8;
    Frames(2);
    EXPECT_EQ(live->ValueText(), "7");
    screen->GetGameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(live->ValueText(), "8");
}

TEST_F(DebugWidgetsTest, CopyButtonCopiesTheValueShownAtTheClick) {
    std::string value = "first";
    auto* screen =
        Screen([&](ProbeScreen* s) { Ext::AddLabelWithCopyButton(s, "Id", "first", [&] { return value; }); });
    screen->OnScreenShow();
    auto* widget = dynamic_cast<LabelCopyWidget*>(screen->widgets()[0].Get());
    value = "second";
    Frames(1);
    Tap(widget->_copyButton->GetGameObject());
    EXPECT_EQ(Externals::Clipboard::Copies(), std::vector<std::string>{"second"});
    // Wired even when the input is refused: it copies what is shown.
    auto* refused = WidgetFactory::InstantiateWidget<LabelCopyWidget>(canvas);
    refused->_valueText->SetText("shown");
    refused->Initialize(nullptr);
    refused->_copyButton->onClick.Invoke();
    EXPECT_EQ(Externals::Clipboard::Text(), "shown");
}

TEST_F(DebugWidgetsTest, ShowingAgainDoesNotRedrawAndAnUnfinishedDrawIsRedone) {
    bool finish = false;
    auto* screen = Screen([&](ProbeScreen* s) {
        Ext::AddLabel(s, "a", "1");
        Ext::AddLabel(s, "b", "2");
        if (!finish) s->StopDrawing();
    });
    // A draw that stops part-way leaves the screen dirty, so the next show draws it whole again.
    screen->OnScreenShow();
    EXPECT_TRUE(screen->IsDirty());
    finish = true;
    screen->OnScreenShow();
    EXPECT_FALSE(screen->IsDirty());
    EXPECT_EQ(screen->widgets().size(), 2u);
    screen->OnScreenShow();
    screen->OnScreenShow();
    EXPECT_EQ(screen->draws, 2);
    EXPECT_EQ(screen->widgets().size(), 2u);
    Frames(1);
    EXPECT_EQ(screen->Parent()->ChildCount(), 2);
}

TEST_F(DebugWidgetsTest, FoldedAreaHidesItsWidgetsUntilItsHeaderIsTapped) {
    HideableArea* area = nullptr;
    auto* screen = Screen([&](ProbeScreen* s) {
        area = s->OpenHideableArea("Section");
        Ext::AddLabel(s, "a", "1");
        Ext::SimpleButton(s, "b", nullptr);
        s->CloseHideableArea();
        Ext::AddLabel(s, "after", "3");
    });
    screen->OnScreenShow();
    Frames(1);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Title(), "Section");
    EXPECT_FALSE(area->IsShown());
    ASSERT_EQ(area->Children().size(), 2u);
    for (const auto& child : area->Children())
        EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->widgets()[3]->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(area->_foldIcon->GetTransform()->GetLocalEulerAngles().z, 90);
    Tap(area->GetGameObject());
    EXPECT_TRUE(area->IsShown());
    for (const auto& child : area->Children())
        EXPECT_TRUE(child->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(area->_foldIcon->GetTransform()->GetLocalEulerAngles().z, 0, 1e-3);
    area->Toggle();
    EXPECT_FALSE(area->Children()[0]->GetGameObject()->ActiveSelf());
    // An area opened inside an open one is its child.
    HideableArea *outer = nullptr, *inner = nullptr;
    auto* nested = Screen([&](ProbeScreen* s) {
        outer = s->OpenHideableArea("outer");
        inner = s->OpenHideableArea("inner");
    });
    nested->OnScreenShow();
    ASSERT_EQ(outer->Children().size(), 1u);
    EXPECT_EQ(outer->Children()[0].Get(), inner);
}

TEST_F(DebugWidgetsTest, InsertInHideableAreaPutsTheHeaderDirectlyAboveTheWidgets) {
    HideableArea* area = nullptr;
    std::vector<Widget*> labels;
    auto* screen = Screen([&](ProbeScreen* s) {
        Ext::AddLabel(s, "before", "0");
        for (const char* name : {"one", "two", "three"})
            labels.push_back(Ext::AddLabel(s, name, ""));
        area = s->InsertInHideableArea("Group", labels);
        Ext::AddLabel(s, "outside", "");
    });
    screen->OnScreenShow();
    std::vector<std::string> order;
    Engine::Transform* parent = screen->Parent();
    for (int i = 0; i < parent->ChildCount(); ++i) {
        auto* object = parent->GetChild(i)->GetGameObject();
        if (auto* label = object->GetComponent<LabelWidget>())
            order.push_back(label->Caption());
        else if (auto* header = object->GetComponent<HideableArea>())
            order.push_back("[" + header->Title() + "]");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"before", "[Group]", "one", "two", "three", "outside"}));
    EXPECT_EQ(area->Children().size(), 3u);
    // The area is closed again: the next widget is not its child.
    EXPECT_TRUE(screen->widgets().back()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(labels[0]->GetGameObject()->ActiveSelf());
}

TEST_F(DebugWidgetsTest, OverrideFieldEditsOnlyWhileSwitchedOn) {
    auto* field = Engine::Templates::Instantiate(TemplateNames::kOverrideField, canvas)
                      ->GetComponent<OverrideFieldWidget>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Key(), "");
    std::vector<std::string> said;
    auto data = std::make_shared<OverrideFieldInputData>();
    data->key = "coins";
    data->configValue = "10";
    data->overrideValue = "99";
    data->onOverrideToggle = [&](bool on) { said.push_back(on ? "on" : "off"); };
    data->onValueChange = [&](const std::string& v) { said.push_back("value " + v); };
    field->Initialize(data);
    EXPECT_TRUE(field->IsInitialized());
    EXPECT_EQ(field->Key(), "coins");
    EXPECT_EQ(field->_overrideToggleWidget->Caption(), "coins");
    EXPECT_FALSE(field->IsOverridden());
    EXPECT_EQ(field->Value(), "10");
    EXPECT_FALSE(field->_valueField->GetInteractable());

    field->_overrideToggleWidget->Toggle();
    EXPECT_TRUE(field->IsOverridden());
    EXPECT_EQ(field->Value(), "99");
    EXPECT_TRUE(field->_valueField->GetInteractable());

    field->_valueField->SetText("123");
    field->_valueField->ActivateInputField();
    field->_valueField->DeactivateInputField();
    EXPECT_EQ(data->overrideValue, "123");
    field->_overrideToggleWidget->Toggle();
    EXPECT_EQ(field->Value(), "10");
    field->_overrideToggleWidget->Toggle();
    EXPECT_EQ(field->Value(), "123");
    EXPECT_EQ(said, (std::vector<std::string>{"on", "value 123", "off", "on"}));
}

TEST_F(WidgetFactoryTest, FirstTemplateOfAClassWinsAndAMissingOneIsLogged) {
    // A second label template that the factory must never use.
    Engine::Templates::Register("Test/OtherLabel", [](Engine::GameObject* root) {
        auto* label = root->AddComponent<LabelWidget>();
        label->SetName("OtherLabel");
    });
    namespace N = TemplateNames;
    WidgetFactory::Initialize(*WidgetCollection({N::kLabel, "Test/OtherLabel", N::kSimpleButton}));
    WidgetFactory::Initialize(*WidgetCollection({"Test/OtherLabel"}));
    auto* label = WidgetFactory::Label("a", "b", nullptr, canvas);
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetGameObject()->GetName(), "OtherLabel");
    EXPECT_EQ(label->ValueText(), "b");

    log.Clear();
    auto* screen = Screen([](ProbeScreen* s) {
        Ext::Slider(s, "s", 1, 0, 2, false, nullptr);
        Ext::SimpleButton(s, "still drawn", nullptr);
    });
    screen->OnScreenShow();
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{
                  "[DEBUGGER]: Widget prefab not found for type: TessorinSDK::Debugger::SliderWidget"});
    ASSERT_EQ(screen->widgets().size(), 1u);
    EXPECT_FALSE(screen->IsDirty());
}

TEST_F(DebugWidgetsTest, ClearDisplayDestroysTheDrawnWidgets) {
    auto* screen = Screen([](ProbeScreen* s) {
        Ext::AddLabel(s, "a", "1", [] { return std::string("x"); });
        Ext::Toggle(s, "t", true, nullptr);
        // Idle, but a widget like the others.
        auto* idle = Engine::UI::CreateUIObject("Idle", s->Parent())->AddComponent<LogEntryWidget>();
        s->AssignWidget(idle);
    });
    screen->OnScreenShow();
    std::vector<Engine::Ref<Widget>> drawn(screen->widgets().begin(), screen->widgets().end());
    screen->ClearDisplay();
    EXPECT_TRUE(screen->widgets().empty());
    EXPECT_TRUE(screen->IsDirty());
    Frames(1);
    for (const auto& widget : drawn)
        EXPECT_EQ(widget, nullptr);
}

} // namespace
