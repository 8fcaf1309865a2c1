/*
 * Builds toggles, a dropdown, input fields and a slider by hand and drives them through their
 * setters and through simulated taps, drags and typing. The fixture supplies the event system and
 * the canvas the pointer needs, and its helpers put a control on an image and wire up its child
 * parts. Listeners append what they hear to a vector, so the tests check the number and order of
 * notifications along with the values and looks. Injected text and keys wait in a queue until
 * Frame runs.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITesting.h"

using namespace UITesting;

namespace {

class ControlsTest : public UITest {
protected:
    ControlsTest() {
        events = MakeEventSystem();
        canvas = MakeCanvas();
    }
    Toggle* MakeToggle(const std::string& name, Rect r) {
        auto* background = MakeImage(name, canvas->GetTransform(), r);
        auto* check = MakeImage("check", background->GetTransform(), {0, 0, 10, 10});
        // The mark lies over the background, so it is taken out of ray casts and a press there
        // lands on the toggle's own image.
        check->raycastTarget = false;
        auto* toggle = background->GetGameObject()->AddComponent<Toggle>();
        toggle->graphic = check;
        return toggle;
    }
    InputField* MakeField(Rect r) {
        // The image is what a tap hits. The typed text and the hint are two children of the
        // field's size, and the field shows one or the other.
        auto* background = MakeImage("field", canvas->GetTransform(), r);
        auto* field = background->GetGameObject()->AddComponent<InputField>();
        auto* label = MakeRect("label", background->GetTransform(), {0, 0, r.width, r.height});
        field->textComponent = label->GetGameObject()->AddComponent<Text>();
        auto* hint = MakeRect("hint", background->GetTransform(), {0, 0, r.width, r.height});
        field->placeholder = hint->GetGameObject()->AddComponent<Text>();
        return field;
    }
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, ATogglesValueNotifiesOnlyWhenAskedAndWhenItChanges) {
    Toggle* toggle = MakeToggle("toggle", {0, 0, 100, 100});
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&](bool on) { heard.push_back(on); });
    Frame();
    EXPECT_FLOAT_EQ(toggle->graphic->GetCanvasRendererColor().a, 0) << "the check mark shows only while on";

    toggle->SetIsOn(true);
    // Setting the value it already has is no change. With the silent switch-off that follows, the
    // three calls leave a single true in the list.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(heard, std::vector<bool>{true});
    // The toggle was silently turned off, so this tap turns it on and adds the second true.
    Tap(50, 50);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(toggle->graphic->GetCanvasRendererColor().a, 1);
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    toggle->SetInteractable(false);
    // The tap must not flip a toggle that is not interactable; it stays on from before.
    Tap(50, 50);
    EXPECT_TRUE(toggle->IsOn()) << "not interactable";
}

TEST_F(ControlsTest, AToggleGroupKeepsOneToggleOn) {
    auto* group = CreateUIObject("group", canvas->GetTransform())->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", {0, 0, 100, 100});
    Toggle* b = MakeToggle("b", {200, 0, 100, 100});
    // Toggle a is on before it joins, and the listeners are added after both have joined, so
    // nothing from the set-up is recorded.
    a->SetIsOn(true);
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<std::string> heard;
    a->onValueChanged.Add([&](bool on) { heard.push_back(std::string("a") + (on ? "+" : "-")); });
    b->onValueChanged.Add([&](bool on) { heard.push_back(std::string("b") + (on ? "+" : "-")); });

    Tap(250, 50);
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    // The group turns the old toggle off before the new one reports. A listener on b can thus rely
    // on a being off already.
    EXPECT_EQ(heard, (std::vector<std::string>{"a-", "b+"}));

    heard.clear();
    Tap(250, 50);
    EXPECT_TRUE(b->IsOn()) << "the last one on stays on";
    EXPECT_TRUE(heard.empty()) << "and nothing changed to tell";

    // With this set, tapping the toggle that is on may leave the group with none on.
    group->allowSwitchOff = true;
    Tap(250, 50);
    EXPECT_FALSE(b->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());
    // Turning a on silently still makes the group turn b off, but without telling. The list keeps
    // just the "b-" from the tap above.
    b->SetIsOnWithoutNotify(true);
    a->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b->IsOn()) << "silently switched off by the group";
    EXPECT_EQ(heard, (std::vector<std::string>{"b-"}));
}

TEST_F(ControlsTest, ADropdownClampsItsValueShowsItAndPicksFromItsList) {
    auto* background = MakeImage("dropdown", canvas->GetTransform(), {100, 1000, 300, 50});
    auto* dropdown = background->GetGameObject()->AddComponent<Dropdown>();
    auto* caption = MakeRect("caption", background->GetTransform(), {0, 0, 300, 50});
    dropdown->captionText = caption->GetGameObject()->AddComponent<Text>();
    dropdown->AddOptions(std::vector<std::string>{"English", "French", "German"});
    std::vector<int> heard;
    dropdown->onValueChanged.Add([&](int v) { heard.push_back(v); });
    // Adding the first options fills the caption straight away, with no value set.
    EXPECT_EQ(dropdown->captionText->GetText(), "English");

    dropdown->SetValue(2);
    dropdown->SetValue(2);
    // 9 is clamped to 2, the value already held, so it is not reported. In the same way -3 further
    // down becomes 0, which was set silently just before. One notification is left from five
    // calls.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->GetValue(), 2) << "clamped to the last option";
    EXPECT_EQ(dropdown->captionText->GetText(), "German");
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(dropdown->captionText->GetText(), "English");
    dropdown->SetValue(-3);
    EXPECT_EQ(heard, std::vector<int>{2}) << "only real changes, and only when asked";

    // The middle of the dropdown, which covers 100 to 400 by 1000 to 1050.
    Tap(250, 1025);
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = dropdown->GetItems();
    // Fatal, because the second item is used next.
    ASSERT_EQ(items.size(), 3u);
    // Items are as high as the dropdown and hang below it.
    Rect second = WorldRect(RequireRectTransform(items[1]));
    // The first item takes 950 to 1000, right under the dropdown, so the second one starts at 900.
    ExpectRect(second, {100, 1000 - 100, 300, 50});
    Tap(second.Center().x, second.Center().y);
    EXPECT_EQ(dropdown->GetValue(), 1);
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->captionText->GetText(), "French");

    Tap(250, 1025);
    ASSERT_TRUE(dropdown->IsExpanded());
    // This point is outside both the dropdown and its open list. Closing this way leaves the
    // picked value alone.
    Tap(900, 1900);
    EXPECT_FALSE(dropdown->IsExpanded()) << "a click beside the list closes it";
    EXPECT_EQ(dropdown->GetValue(), 1);

    // With no options left the value falls back to 0 and the caption is emptied.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->GetValue(), 0);
    EXPECT_EQ(dropdown->captionText->GetText(), "");
}

struct ContentCase {
    std::string name;
    InputField::ContentType type;
    // The most characters the field takes; 0 sets no limit.
    int limit;
    std::string typed;
    std::string expected;
};

TEST_F(ControlsTest, AnInputFieldFiltersWhatIsTypedOrSetByItsContentType) {
    using Type = InputField::ContentType;
    // Characters are judged one after another against what was kept so far. In "-12-3a4" the first
    // minus stays, and the second minus and the letter go, giving "-1234". In "a1b2c3" with a
    // limit of 2 the letters are refused before they count, so "12" fits. Three two-byte
    // characters under a limit of 2 keep four bytes.
    const std::vector<ContentCase> cases = {
        {"standard keeps all but control characters", Type::Standard, 0, "h\xC3\xA9llo\tx\n",
         "h\xC3\xA9llox"},
        {"integer", Type::IntegerNumber, 0, "-12-3a4", "-1234"},
        {"integer, minus only first", Type::IntegerNumber, 0, "5-", "5"},
        {"decimal, one point", Type::DecimalNumber, 0, "-1.2.3,4", "-1.234"},
        {"alphanumeric", Type::Alphanumeric, 0, "ab_c 1!\xC3\xA9", "abc1"},
        {"email", Type::EmailAddress, 0, "a..b@@c.d#", "a.b@c.d#"},
        {"password keeps the text", Type::Password, 0, "secret", "secret"},
        {"character limit", Type::Standard, 3, "abcdef", "abc"},
        {"the limit counts characters, not bytes", Type::Standard, 2, "\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9"},
        {"the limit counts what was kept", Type::IntegerNumber, 2, "a1b2c3", "12"},
    };
    InputField* field = MakeField({0, 0, 300, 60});
    for (const auto& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // Emptied before both passes, since typing adds to the text that is there and would
        // otherwise carry over from the pass before.
        field->SetTextWithoutNotify("");
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.expected) << c.name << " (set)";
        field->SetTextWithoutNotify("");
        field->ActivateInputField();
        field->ProcessTextInput(c.typed);
        EXPECT_EQ(field->GetText(), c.expected) << c.name << " (typed)";
        // Ends the edit, so the next case sets its text on a field that is not being edited.
        field->DeactivateInputField();
    }
    field->contentType = Type::Password;
    field->characterLimit = 0;
    field->SetText("pa\xC3\xA9");
    // One star for a character, not for a byte: four bytes are three characters here. The field's
    // own text stays readable through GetText, as the password case above shows.
    EXPECT_EQ(field->textComponent->GetText(), "***");
    EXPECT_FALSE(field->placeholder->IsEnabled());
    field->SetText("");
    EXPECT_TRUE(field->placeholder->IsEnabled());
}

TEST_F(ControlsTest, AnInputFieldEditsWhileSelectedAndTellsTheEndOfTheEdit) {
    InputField* field = MakeField({0, 0, 300, 60});
    field->textComponent->SetText("<b>");
    std::vector<std::string> heard;
    field->onValueChanged.Add([&](const std::string& t) { heard.push_back("changed " + t); });
    field->onSubmit.Add([&](const std::string& t) { heard.push_back("submit " + t); });
    field->onEndEdit.Add([&](const std::string& t) { heard.push_back("end " + t); });

    field->SetTextWithoutNotify("x");
    // No field has the focus, so this text is dropped when the frame runs and not kept for a later
    // edit.
    EventSystem::InjectTextInput("ignored");
    Frame();
    EXPECT_EQ(field->GetText(), "x") << "not focused";
    // This change is reported too, so the list is cleared after it.
    field->SetText("");
    heard.clear();

    Tap(100, 30);
    ASSERT_TRUE(field->IsFocused());
    EventSystem::InjectTextInput("ab");
    // Text and keys are handled in the order they were injected: "ab", back to "a", then "<c>" a
    // character at a time. That is why six changes are heard.
    EventSystem::InjectKey(EditKey::Backspace);
    EventSystem::InjectTextInput("<c>");
    Frame();
    EXPECT_EQ(field->GetText(), "a<c>");
    EXPECT_EQ(field->textComponent->GetText(), "a<c>");
    EXPECT_FALSE(field->textComponent->GetRichText()) << "typed text shows as typed";
    // Return submits first and then ends the edit; both listeners get the final text.
    EventSystem::InjectKey(EditKey::Return);
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(heard, (std::vector<std::string>{"changed a", "changed ab", "changed a", "changed a<",
                                               "changed a<c", "changed a<c>", "submit a<c>", "end a<c>"}));

    heard.clear();
    Tap(100, 30);
    EXPECT_TRUE(field->IsFocused()) << "pressing it again starts a new edit";
    // Nothing was typed in this second edit, so its end is reported without a change or a submit.
    Tap(900, 1900);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(heard, std::vector<std::string>{"end a<c>"}) << "a press elsewhere ends the edit";
}

TEST_F(ControlsTest, ASliderClampsRoundsAndFollowsThePointer) {
    auto* background = MakeImage("slider", canvas->GetTransform(), {100, 100, 200, 20});
    auto* slider = background->GetGameObject()->AddComponent<Slider>();
    auto* area = MakeRect("area", background->GetTransform(), {0, 0, 200, 20});
    auto* fill = RequireRectTransform(CreateUIObject("fill", area));
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    // With no size of its own, the fill spans exactly from its lower to its upper anchor.
    fill->SetSizeDelta({0, 0});
    auto* handle = RequireRectTransform(CreateUIObject("handle", area));
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });

    // Whole numbers round halves to the even neighbour; the range clamps the value.
    slider->SetWholeNumbers(true);
    // nearbyint rounds halves to even by default, so 0.5 becomes 0 and 10.5 becomes 10. The range
    // is 0 to 10; rounding halves up would have made it 1 to 11.
    slider->SetMinValue(std::nearbyint(0.5f));
    slider->SetMaxValue(std::nearbyint(10.5f));
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 2);
    slider->SetValue(20);
    EXPECT_FLOAT_EQ(slider->GetValue(), 10);
    // The silent set already holds 5, so the SetValue after it changes nothing and is not heard.
    slider->SetValueWithoutNotify(5);
    slider->SetValue(5);
    EXPECT_EQ(heard, (std::vector<float>{2, 10}));
    EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.5f);
    // Half of the 200 wide area is 100, and the handle's centre sits at that edge: 100 + 100 =
    // 200.
    ExpectRect(WorldRect(fill), {100, 100, 100, 20}, "the fill reaches the value");
    EXPECT_FLOAT_EQ(WorldRect(handle).Center().x, 200);

    // A press sets the value at once; dragging follows without a threshold.
    Drag({150, 110}, {{155, 110}, {280, 110}});
    // The track starts at 100 and has 20 pixels to a unit. The press at 150 is 2.5, rounded to 2;
    // 155 is 2.75, rounded to 3; 280 is 9.
    EXPECT_EQ(heard, (std::vector<float>{2, 10, 2, 3, 9}));
    slider->direction = Slider::Direction::RightToLeft;
    // Measured from the right edge at 300, the press is 20 pixels in, which is 1.
    Tap(280, 110);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1);
    ExpectRect(WorldRect(fill), {280, 100, 20, 20}, "a reversed fill grows from the right");
}

} // namespace
