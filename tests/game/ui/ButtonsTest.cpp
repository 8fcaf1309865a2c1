// The game's buttons: click with sound and haptic, the show and hide animation, the press
// animation, the interactable takeover, and the switch, booster, day, tab and language buttons.
#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "UiTesting.h"
#include "flow/state/Statistics.h"
#include "kit/core/Helper.h"
#include "kit/core/LocalizationSource.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/buttons/DayButton.h"
#include "ui/buttons/MyTabButton.h"
#include "ui/buttons/SwitchButtons.h"

namespace {

using namespace UiTesting;
using Infrastructure::HapticPreset;
using Infrastructure::Settings;
using UI::Buttons::MyButton;

// Wraps clicks on hand-built buttons and clears the shared language source. Sounds and haptics are
// read back from recordings, so a test that needs only the latest tap empties those first.
class ButtonsTest : public UiTest {
protected:
    // The source is static, so a test's fake would otherwise stay installed after that test.
    void TearDown() override { Utils::LocalizationSource::Current.reset(); }
    // A click as the engine's button delivers it.
    static void Tap(MyButton* button) { button->Button()->onClick.Invoke(); }
};

// A click fans out to listeners, a sound and a haptic tick. Blocking the button stops all three,
// while the two settings silence only their own part.
TEST_F(ButtonsTest, AClickRaisesOnClickWithASoundAndATickAndNothingWhileNotInteractable) {
    MyButton* button = MakeButton("Button");
    int clicks = 0;
    button->OnClick += [&] { ++clicks; };
    Tap(button);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"click"});
    EXPECT_EQ(Haptics(), std::vector<HapticPreset>{HapticPreset::LightImpact});

    // Both records are emptied so that the checks below see only the next tap.
    Engine::Audio::ClearPlayed();
    Infrastructure::Haptics::Recording()->Clear();
    button->SetInteractable(false);
    EXPECT_FALSE(button->Button()->GetInteractable()) << "the engine's button follows";
    // Invoking the event directly goes past the engine button's own check, so it is MyButton
    // itself that has to refuse the click.
    Tap(button);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Haptics().empty());

    // Sound and vibration off: the click is heard by its listeners only.
    button->SetInteractable(true);
    Settings::SetSoundEnabled(false);
    Settings::SetVibrationEnabled(false);
    Tap(button);
    Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Haptics().empty());
}

TEST_F(ButtonsTest, AnAnimatedHideEndsDeactivatedAndAShowRightAfterItKillsItAndGrowsBack) {
    MyButton* button = MakeButton("Button");
    button->GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    // The resting scale is taken at wake, so this one rests at 1.
    button->Hide();
    // Taps are refused from the start of the hide, not from its end.
    EXPECT_FALSE(button->Interactable());
    // The hide is still running after 10 steps and over after 35; only then is the object
    // deactivated, with its scale left at 0.
    Step(10);
    EXPECT_TRUE(button->GetGameObject()->ActiveSelf()) << "deactivated only at the end";
    Step(25);
    EXPECT_FALSE(button->GetGameObject()->ActiveSelf());
    EXPECT_EQ(button->GetTransform()->GetLocalScale().x, 0);

    // Three calls without a step between them: the last one decides, and neither earlier animation
    // may still act on the button.
    button->Show();
    button->Hide();
    button->Show();
    EXPECT_TRUE(button->Interactable());
    // The overshoot is visible only during the animation, so the largest scale of the 40 frames is
    // kept.
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        highest = std::max(highest, button->GetTransform()->GetLocalScale().x);
    }
    EXPECT_TRUE(button->GetGameObject()->ActiveSelf()) << "the killed hide does not deactivate";
    EXPECT_NEAR(highest, 1.25f, 0.02f) << "up to an absolute 1.25";
    EXPECT_NEAR(button->GetTransform()->GetLocalScale().x, button->DefaultScale().x, 1e-4f);

    // Passing true skips the animation, so the state is final without a step.
    button->Hide(true);
    EXPECT_FALSE(button->GetGameObject()->ActiveSelf());
    button->Show(true);
    EXPECT_EQ(button->GetTransform()->GetLocalScale(), button->DefaultScale());
}

TEST_F(ButtonsTest, APressShrinksTheButtonAndLeavingOrClickingGrowsItBack) {
    MyButton* button = MakeButton("Button");
    Engine::UI::PointerEventData pointer;
    // Entering is enough to shrink the button to 0.95; no separate pointer-down is sent.
    button->OnPointerEnter(pointer);
    Step(30);
    EXPECT_NEAR(button->GetTransform()->GetLocalScale().x, 0.95f, 1e-4f);
    button->OnPointerExit(pointer);
    Step(30);
    EXPECT_NEAR(button->GetTransform()->GetLocalScale().x, 1.0f, 1e-4f);
    button->OnPointerEnter(pointer);
    Step(30);
    // The pointer has not left, so the growth back to 1 comes from the click alone.
    Tap(button);
    Step(30);
    EXPECT_NEAR(button->GetTransform()->GetLocalScale().x, 1.0f, 1e-4f);
}

// This button type stays interactable through a hide and ignores SetInteractable(false), both in
// its own state and in the engine's button.
TEST_F(ButtonsTest, ARewardButtonKeepsItsInteractableStateThroughHideAndShow) {
    auto* button = MakeButton<UI::Buttons::RewardButton>("Reward");
    button->Hide(true);
    EXPECT_TRUE(button->Interactable());
    button->Show(true);
    button->SetInteractable(false);
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(button->Button()->GetInteractable());
}

TEST_F(ButtonsTest, ABoosterButtonShowsItsCountOrThePlusBadgeOverTheLastCount) {
    auto* button = MakeButton<UI::Buttons::BoosterButton>("Booster");
    auto* counter = Engine::UI::CreateUIObject("Counter", button->GetTransform());
    button->_counter = counter->AddComponent<Engine::UI::Text>();
    button->_plus = Engine::UI::CreateUIObject("Plus", button->GetTransform())->GetTransform();
    using Infrastructure::RewardType;
    Infrastructure::Statistics::SetBoosterCount(RewardType::RemoveBolt, 3);
    button->RefreshBoosterCount(RewardType::RemoveBolt);
    EXPECT_EQ(button->_counter->GetText(), "3");
    EXPECT_FALSE(button->_plus->GetGameObject()->ActiveSelf());
    // At 0 the badge comes on and the text is not rewritten, so the counter still reads "3"
    // underneath.
    Infrastructure::Statistics::SetBoosterCount(RewardType::RemoveBolt, 0);
    button->RefreshBoosterCount(RewardType::RemoveBolt);
    EXPECT_TRUE(button->_plus->GetGameObject()->ActiveSelf());
    EXPECT_EQ(button->_counter->GetText(), "3");
}

// Switching sound off still sounds that tap; switching vibration on skips that tap's tick
// (vibration was off) and plays one sample tick.
TEST_F(ButtonsTest, TheSoundAndVibrationSwitchesFlipTheirSettingsAfterTheirOwnClick) {
    auto* sound = MakeButton<UI::Buttons::SoundButton>("Sound");
    auto* vibro = MakeButton<UI::Buttons::VibroButton>("Vibro");
    sound->_targetImage = sound->Image();
    vibro->_targetImage = vibro->Image();
    sound->_onImage = Engine::UI::Sprite::Create("on", {10, 10});
    sound->_offImage = Engine::UI::Sprite::Create("off", {10, 10});
    Step();
    EXPECT_EQ(sound->Image()->GetSprite(), sound->_onImage) << "the picture is set on the first frame";
    // The click sounds first and the setting flips after it, which is why the tap that turns sound
    // off is still heard.
    Tap(sound);
    EXPECT_FALSE(Settings::SoundEnabled());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"click"});
    EXPECT_EQ(sound->Image()->GetSprite(), sound->_offImage);
    Tap(sound);
    EXPECT_TRUE(Settings::SoundEnabled());

    Settings::SetVibrationEnabled(false);
    Step();
    // Emptied right before the tap. Had the setting flipped before the click's own tick, two ticks
    // would be recorded instead of one.
    Infrastructure::Haptics::Recording()->Clear();
    Tap(vibro);
    Step();
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(Haptics(), std::vector<HapticPreset>{HapticPreset::LightImpact}) << "the sample only";
}

TEST_F(ButtonsTest, DayButtonsArePastTodayOrToComeAndDaysToComeTakeNoTaps) {
    struct Case {
        int index;
        UI::Buttons::DayState state;
        bool interactable;
    };
    const int today = Infrastructure::Statistics::CurrentDate();
    // The key holds the button's number, which is its index plus one, so today's value marks the
    // button at index today - 1.
    Engine::PlayerPrefs::SetInt("BonusDay_" + std::to_string(today) + "_Complete", 1);
    // If today is 5, the indexes 3, 4 and 5 become buttons 4, 5 and 6: past, present and still to
    // come, with the completion mark on button 5 alone.
    const Case cases[] = {
        {today - 2, UI::Buttons::DayState::Past, true},
        {today - 1, UI::Buttons::DayState::Presently, true},
        {today, UI::Buttons::DayState::Feature, false},
    };
    for (const Case& c : cases) {
        // Early in the count an index can be negative (today 1 gives -1), and there is no such day
        // to build.
        if (c.index < 0) continue;
        SCOPED_TRACE(c.index);
        auto* day = MakeButton<UI::Buttons::DayButton>("Day");
        day->_dayNumberText =
            Engine::UI::CreateUIObject("Number", day->GetTransform())->AddComponent<Engine::UI::Text>();
        day->_completeMark =
            Engine::UI::CreateUIObject("Mark", day->GetTransform())->AddComponent<Engine::UI::Image>();
        day->Initialize(c.index);
        EXPECT_EQ(day->ButtonNumber(), c.index + 1);
        EXPECT_EQ(day->State(), c.state);
        EXPECT_EQ(day->Interactable(), c.interactable);
        EXPECT_EQ(day->_dayNumberText->GetText(), std::to_string(c.index + 1));
        EXPECT_EQ(day->_completeMark->IsEnabled(), c.index + 1 == today);
    }
    auto* day = MakeButton<UI::Buttons::DayButton>("Day");
    day->Select();
    Step(10);
    EXPECT_NEAR(day->GetTransform()->GetLocalScale().x, 1.1f, 1e-4f);
    // The scale would look the same if a second Select started another animation; the number of
    // live tweens reveals it.
    const int live = Engine::Tweens::LiveCount();
    day->Select();
    EXPECT_EQ(Engine::Tweens::LiveCount(), live) << "already selected: nothing";
    day->Deselect();
    Step(10);
    EXPECT_NEAR(day->GetTransform()->GetLocalScale().x, 1.0f, 1e-4f);
}

TEST_F(ButtonsTest, ATabRaisesItsClickWithItselfAndSlidesItsBodyWhenSelected) {
    auto* object = Engine::UI::CreateUIObject("Tab");
    object->SetActive(false);
    object->AddComponent<Engine::UI::Image>();
    object->AddComponent<Engine::UI::Button>();
    auto* tab = object->AddComponent<UI::Buttons::MyTabButton>();
    auto* body = Engine::UI::CreateUIObject("Body", object->GetTransform());
    tab->_selectionBody = Engine::UI::RequireRectTransform(body);
    // The position set before waking becomes the selected one: 20 less the 50 gives -30 for the
    // hidden body, and selecting slides it back to 20.
    tab->_selectionBody->SetAnchoredPosition({0, 20});
    object->SetActive(true);
    EXPECT_NEAR(tab->_selectionBody->GetAnchoredPosition().y, -30, 1e-4f) << "hidden 50 down at wake";
    UI::Buttons::MyTabButton* heard = nullptr;
    tab->OnTabClick += [&](UI::Buttons::MyTabButton* t) { heard = t; };
    Tap(tab);
    EXPECT_EQ(heard, tab);
    tab->EnableSelection(true);
    Step(30);
    EXPECT_NEAR(tab->_selectionBody->GetAnchoredPosition().y, 20, 1e-3f);
    tab->EnableSelection(false);
    Step(30);
    EXPECT_NEAR(tab->_selectionBody->GetAnchoredPosition().y, -30, 1e-3f);
}

// A language source that knows two languages and translates nothing. SetCurrentLanguage takes
// whatever it is given, so refusing an unknown language has to happen before it is called.
class FakeLanguages : public Utils::ILocalizationSource {
public:
    std::string current = "English";
    std::optional<std::string> TryGetTranslation(const std::string&) override { return std::nullopt; }
    bool HasLanguage(const std::string& language) override {
        return language == "English" || language == "German";
    }
    void SetCurrentLanguage(const std::string& language) override { current = language; }
    std::string CurrentLanguage() override { return current; }
    std::vector<std::string> Languages() override { return {"English", "German"}; }
};

TEST_F(ButtonsTest, ALanguageButtonSwitchesToAKnownLanguageAndMarksTheCurrentOne) {
    auto languages = std::make_shared<FakeLanguages>();
    // Shared ownership lets the test read `current` directly while the buttons reach the same
    // object through the static source.
    Utils::LocalizationSource::Current = languages;
    auto* german = MakeButton<UI::Buttons::LanguageButton>("German");
    german->_targetLanguage = "German";
    german->_selection = german->Image();
    auto* klingon = MakeButton<UI::Buttons::LanguageButton>("Klingon");
    klingon->_targetLanguage = "Klingon";
    Step();
    EXPECT_EQ(UI::Buttons::LanguageButton::GetAllLanguages(),
              (std::vector<std::string>{"English", "German"}));
    Tap(klingon);
    EXPECT_EQ(languages->current, "English") << "an unknown language changes nothing";
    Tap(german);
    EXPECT_EQ(languages->current, "German");
    EXPECT_EQ(german->Image()->GetColor(), (Engine::Color{1, 1, 1, 1}));
    // The language changes here without a tap, and the button drops its mark at once: it follows
    // the current language, not just its own clicks.
    Utils::Helper::SetLanguage("English");
    EXPECT_EQ(german->Image()->GetColor(), (Engine::Color{0, 0, 0, 0}));
}

} // namespace
