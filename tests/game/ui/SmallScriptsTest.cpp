// The small scene scripts: the language button, the smart button's content switcher, the flag
// scripts, the platform switcher and the rewarded video's amount.
#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "UiTesting.h"
#include "core/ui/UIButtonExtension.h"
#include "flow/rewards/RewardsConfig.h"
#include "kit/localization/LanguageController.h"
#include "ui/buttons/LanguageChangerButton.h"
#include "ui/buttons/UIButtonContentSwitcher.h"
#include "ui/utils/GameVariableScripts.h"
#include "ui/utils/PlatformObjectSwitcher.h"
#include "ui/utils/RewardedAdButtonView.h"

namespace {

using namespace UiTesting;
using FelsorSDK::Localization::LanguageController;
using FelsorSDK::Localization::SystemLanguage;

class SmallScriptsTest : public UiTest {
protected:
    // The link to the rewards configuration is shared by the whole program, so it is emptied after
    // each test, even one that stopped at a failed assertion.
    ~SmallScriptsTest() override { RewardConfig::RewardsConfigLink::Set(nullptr); }
};

// An image without a sprite gives an empty name, so the tests can compare it like any other.
std::string SpriteName(const Engine::UI::Image* image) {
    return image->GetSprite() ? image->GetSprite()->name : "";
}

// A language button as a scene holds it: its image, button and name label, still inactive so the
// test wires the changer before it wakes.
struct LanguageButton {
    Engine::GameObject* object;
    Engine::UI::Image* image;
    Engine::UI::Button* button;
    Engine::UI::Text* label;
    LanguageChangerButton* changer;
};

// The label is a child and the rest sits on the object itself. The list and the icon are left for
// the test to set, since the changer does not use them until the object is switched on.
LanguageButton MakeLanguageButton() {
    LanguageButton b{};
    b.object = Engine::UI::CreateUIObject("LanguageButton");
    b.object->SetActive(false);
    b.image = b.object->AddComponent<Engine::UI::Image>();
    b.button = b.object->AddComponent<Engine::UI::Button>();
    b.label = Engine::UI::CreateUIObject("Name", b.object->GetTransform())->AddComponent<Engine::UI::Text>();
    b.changer = b.object->AddComponent<LanguageChangerButton>();
    b.changer->_displayName = b.label;
    return b;
}

// German is the last of three, so the next tap wraps round to English. French has no place among
// the enabled languages: the button first shows an empty label and no sprite, and the first tap
// picks English.
TEST_F(SmallScriptsTest, TheLanguageButtonStepsThroughTheEnabledLanguagesAndShowsTheCurrentOne) {
    auto list = Engine::ScriptableObject::CreateInstance<LanguageScriptable>();
    list->Languages = {{SystemLanguage::English, "English", Engine::UI::Sprite::Create("flag_en", {})},
                       {SystemLanguage::Russian, "Russian", Engine::UI::Sprite::Create("flag_ru", {})},
                       {SystemLanguage::German, "Deutsch", Engine::UI::Sprite::Create("flag_de", {})}};
    struct Case {
        const char* name;
        SystemLanguage current;
        std::string shownFirst;                // the label before any tap
        std::vector<SystemLanguage> afterTaps; // the language after each tap
        std::vector<std::string> labels;       // the label after each tap
    };
    const Case cases[] = {
        {"the last enabled goes to the first",
         SystemLanguage::German,
         "Deutsch",
         {SystemLanguage::English, SystemLanguage::Russian},
         {"English", "Russian"}},
        {"the first goes to the second",
         SystemLanguage::English,
         "English",
         {SystemLanguage::Russian, SystemLanguage::German, SystemLanguage::English},
         {"Russian", "Deutsch", "English"}},
        {"one not enabled goes to the first",
         SystemLanguage::French,
         "",
         {SystemLanguage::English, SystemLanguage::Russian},
         {"English", "Russian"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageController::setLanguagesEnabled(
            {SystemLanguage::English, SystemLanguage::Russian, SystemLanguage::German});
        // Stored as a player's earlier pick: French is not among the enabled languages.
        Engine::PlayerPrefs::SetInt(LanguageController::SelectedKey, static_cast<int>(c.current));

        auto [object, image, button, label, changer] = MakeLanguageButton();
        // An image on another object is set as the icon on purpose, to show that waking replaces
        // it with the button's own.
        auto* other = Engine::UI::CreateUIObject("Elsewhere")->AddComponent<Engine::UI::Image>();
        changer->_lang = list;
        changer->_icon = other;
        object->SetActive(true);
        EXPECT_EQ(changer->_icon.Get(), image) << "the object's own image, whatever was set";
        // The label is checked a frame after the object is switched on, while the icon reference
        // above is already right at once.
        Step();
        EXPECT_EQ(label->GetText(), c.shownFirst);
        // The list is searched only when a label is expected; French is not in it, so there would
        // be no entry to take a sprite from.
        EXPECT_EQ(SpriteName(image), c.shownFirst.empty() ? "" : list->Find(c.current)->Sprite->name);
        for (size_t i = 0; i < c.afterTaps.size(); ++i) {
            // No frame is stepped after a tap: the language, the label and the sprite must all
            // have changed when the click returns.
            button->onClick.Invoke();
            EXPECT_EQ(LanguageController::languageSelected(), c.afterTaps[i]) << "tap " << i + 1;
            EXPECT_EQ(label->GetText(), c.labels[i]);
            EXPECT_EQ(SpriteName(image), list->Find(c.afterTaps[i])->Sprite->name);
        }
        // The old button is removed before the next case changes the language, so each case has a
        // single button to look at.
        Engine::Object::Destroy(object);
        Step();
    }
}

// With no list set, waking the button loads one, and the label shows the language's name as that
// list writes it. Russian is the second of the two enabled, so one tap wraps to English.
TEST_F(SmallScriptsTest, ALanguageButtonWithoutAListLoadsTheGamesEnabledLanguages) {
    LanguageController::setLanguagesEnabled({SystemLanguage::English, SystemLanguage::Russian});
    Engine::PlayerPrefs::SetInt(LanguageController::SelectedKey, static_cast<int>(SystemLanguage::Russian));
    auto [object, image, button, label, changer] = MakeLanguageButton();
    object->SetActive(true);
    ASSERT_NE(changer->_lang, nullptr) << "from \"EnabledLanguages\"";
    Step();
    EXPECT_EQ(label->GetText(), "Русский");
    EXPECT_EQ(SpriteName(image), "flag_ru");
    button->onClick.Invoke();
    EXPECT_EQ(label->GetText(), "English");
    EXPECT_EQ(SpriteName(image), "flag_en");
    // The choice is stored as the number of the enum value. Changing that number would make
    // preferences stored earlier mean another language.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(LanguageController::SelectedKey), 10) << "stored as English";
}

// The two lists are mirror images: for a button that can't be pressed the price goes off and the
// locked objects come on, and for one that can it is the other way round.
TEST_F(SmallScriptsTest, TheContentSwitcherShowsTheButtonsStateWhenEnabledAndFollowsItWhileEnabled) {
    auto* smart = Engine::UI::CreateUIObject("SmartButton");
    smart->AddComponent<Engine::UI::Image>();
    smart->AddComponent<Engine::UI::Button>();
    auto* extension = smart->AddComponent<TessorinSDK::UIButtonExtension>();
    extension->SetInteractableState(false);

    auto* object = Engine::GameObject::Create("Switcher");
    object->SetActive(false);
    auto* price = Engine::GameObject::Create("Price");
    auto* locked = Engine::GameObject::Create("Locked");
    auto* lockedToo = Engine::GameObject::Create("LockedToo");
    // One locked object starts off and the other on, so the result shows that each one is set to
    // the state and not flipped.
    lockedToo->SetActive(false);
    auto* switcher = object->AddComponent<UIButtonContentSwitcher>();
    switcher->buttonExtension = extension;
    switcher->disableWhenInactive = {price};
    switcher->enableWhenInactive = {locked, lockedToo};
    // Reads the three objects anew on each call, in the order price, locked, lockedToo.
    auto shown = [&] {
        return std::vector<bool>{price->ActiveSelf(), locked->ActiveSelf(), lockedToo->ActiveSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false})) << "nothing before it is enabled";

    object->SetActive(true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true})) << "at once, before any change";
    extension->SetInteractableState(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    // Disabled it no longer listens; enabled again it takes the state as it is then.
    object->SetActive(false);
    // This change is missed while the switcher is off. Enabling it must read the button's state
    // again, as no event will come to report it.
    extension->SetInteractableState(false);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    object->SetActive(true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
}

// The value written is the object's active state, turned round when isReverse is set: switched on
// it gives true when plain and false when reversed, and switched off the opposite.
TEST_F(SmallScriptsTest, TheFlagScriptsWriteWhetherTheirObjectIsActiveAndTheOppositeOfAnEvent) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reversed" : "plain");
        auto flag = Engine::ScriptableObject::CreateInstance<FelsorSDK::Variables::BoolVariable>();
        // The flag starts at the value that belongs to a switched-off object, so the first change
        // seen comes from enabling it.
        flag->Value(reverse);
        auto* object = Engine::GameObject::Create("Panel");
        object->SetActive(false);
        auto* toggle = object->AddComponent<ToggleGameVariableOnActive>();
        toggle->variable = flag;
        toggle->isReverse = reverse;
        EXPECT_EQ(flag->Value(), reverse);
        object->SetActive(true);
        EXPECT_EQ(flag->Value(), !reverse);
        object->SetActive(false);
        EXPECT_EQ(flag->Value(), reverse);
    }
    auto flag = Engine::ScriptableObject::CreateInstance<FelsorSDK::Variables::BoolVariable>();
    auto* extension = Engine::GameObject::Create("Relay")->AddComponent<BoolVariableExtension>();
    extension->variable = flag;
    // The relay needs no activation or frame here: it writes the opposite of its argument during
    // the call, so false stores true.
    extension->SetInvertedValue(false);
    EXPECT_TRUE(flag->Value());
    extension->SetInvertedValue(true);
    EXPECT_FALSE(flag->Value());
}

TEST_F(SmallScriptsTest, ThePlatformSwitcherKeepsTheAndroidObjectAndHidesTheIosOne) {
    auto* android = Engine::GameObject::Create("Android");
    // Both objects start in the state opposite to the one expected, so the switcher has to change
    // both to pass.
    android->SetActive(false);
    auto* ios = Engine::GameObject::Create("Ios");
    auto* object = Engine::GameObject::Create("Switcher");
    object->SetActive(false);
    auto* switcher = object->AddComponent<PlatformObjectSwitcher>();
    switcher->objAndroid = android;
    switcher->objIos = ios;
    object->SetActive(true);
    EXPECT_TRUE(android->ActiveSelf());
    EXPECT_FALSE(ios->ActiveSelf());
}

TEST_F(SmallScriptsTest, TheRewardedVideoViewWritesTheVideosAmountEachTimeItIsEnabled) {
    using RewardConfig::FelsorRewardType;
    using RewardConfig::RewardsConfig;
    auto config = Engine::ScriptableObject::CreateInstance<RewardsConfig>();
    RewardsConfig::Reward hammer;
    hammer.FelsorRewardType = FelsorRewardType::Hammer;
    hammer.rewardPrefix = "hammer";
    // The two amounts differ, so a label of x3 can only have come from the video's amount and not
    // from the purchase's 10.
    hammer.AdRewardValue = 3;
    hammer.IAPBaseValue = 10;
    config->rewards = {hammer};
    // Called after the rewards are filled in, and checked with an assertion because the rest of
    // the test needs a usable configuration.
    ASSERT_TRUE(config->Init());
    RewardConfig::RewardsConfigLink::Set(config);

    auto* object = Engine::UI::CreateUIObject("VideoButton");
    object->SetActive(false);
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->SetText("-");
    auto* view = object->AddComponent<Game::Scripts::Utils::RewardedAdButtonView>();
    view->rewardType = FelsorRewardType::Hammer;
    view->rewardText = label;
    object->SetActive(true);
    EXPECT_EQ(label->GetText(), "x3");

    // The amount is changed in place and Init is not called again. The label follows on the next
    // enable, so the view must look the amount up each time and keep no copy from its first.
    config->rewards[0].AdRewardValue = 2;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(label->GetText(), "x2");
    EXPECT_FALSE(logs.Contains(Engine::LogLevel::Warning, "RewardText or iapButton is null"));

    // A reward the configuration lacks leaves the label; without a label or a configuration it warns.
    view->rewardType = FelsorRewardType::Lives;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(label->GetText(), "x2");
    EXPECT_FALSE(logs.Contains(Engine::LogLevel::Warning, "RewardText or iapButton is null"));
    RewardConfig::RewardsConfigLink::Set(nullptr);
    // The type is set back to one that the configuration did contain, so the warning can only come
    // from the missing configuration.
    view->rewardType = FelsorRewardType::Hammer;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(label->GetText(), "x2");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "RewardText or iapButton is null"));
}

} // namespace
