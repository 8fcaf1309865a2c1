// The popup registry, the popups' show and hide with their frame rules, and the simple popups.
#include <gtest/gtest.h>

#include "UiTesting.h"
#include "puzzle/ui/CanvasGroupExtension.h"
#include "ui/popups/PopupService.h"

namespace {

using namespace UiTesting;
using UI::CanvasGroupExtension;
using UI::Popups::BackToMenuPopup;
using UI::Popups::HealthPopup;
using UI::Popups::PopupService;
using UI::Popups::PrefabProvider;
using UI::Popups::RestartPopup;
using UI::Popups::ShopPopup;

class PopupsTest : public PopupTest {
protected:
    // What the popup's events and flag say, in order.
    void Watch(UI::Popups::MyPopup* popup) {
        // The flag is read inside the handler, so each entry records what a listener would see at
        // that moment, not the state after the call has returned.
        popup->OnShow += [this, popup] { events.push_back(std::string("show ") + Flag(popup)); };
        popup->OnHide += [this, popup] { events.push_back(std::string("hide ") + Flag(popup)); };
        popup->OnCloseButtonClicked +=
            [this, popup] { events.push_back(std::string("close ") + Flag(popup)); };
    }
    static const char* Flag(UI::Popups::MyPopup* popup) {
        return popup->IsEnabledAndActive() ? "up" : "down";
    }
    std::vector<std::string> events;
};

// The sibling index gives the drawing order. Health is spawned at 0 and restart at 1; asking for
// health again moves it to 1, so restart drops to 0, and the child count of 2 shows that no second
// copy was made.
TEST_F(PopupsTest, OneInstancePerClassIsSpawnedOnceAndBroughtToTheFrontOnEveryLaterRequest) {
    EXPECT_FALSE(PrefabProvider::AnyPopupEnabledAndActive()) << "nothing spawned yet";
    HealthPopup* health = PrefabProvider::GetPopup<HealthPopup>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->GetTransform()->GetParent(), provider->GetTransform());
    RestartPopup* restart = PrefabProvider::GetPopup<RestartPopup>();
    EXPECT_EQ(restart->GetTransform()->GetSiblingIndex(), 1);
    EXPECT_EQ(PrefabProvider::GetPopup<HealthPopup>(), health);
    EXPECT_EQ(health->GetTransform()->GetSiblingIndex(), 1) << "brought to the front";
    EXPECT_EQ(provider->GetTransform()->ChildCount(), 2);
    // The pointer passed in is of the base type, so the lookup has to go by the real class of the
    // object behind it.
    EXPECT_EQ(PrefabProvider::GetPopup(static_cast<UI::Popups::MyPopup*>(restart)), restart)
        << "by the object's class";
    // Injected from the provider's container: the back-to-menu popup pauses.
    PopupService::ShowPopup<BackToMenuPopup>();
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(PrefabProvider::AnyPopupEnabledAndActive());
    PopupService::HidePopup<BackToMenuPopup>();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(PrefabProvider::AnyPopupEnabledAndActive());
}

// A missing template gives a null popup and a log line, and ShowPopup has to cope with that null.
// Resource data behaves alike: the one for coins is there, the one for stars is null and logged.
TEST_F(PopupsTest, AClassWithoutATemplateIsRefusedAndNothingIsSpawned) {
    EXPECT_EQ(PrefabProvider::GetPopup<ShopPopup>(), nullptr);
    EXPECT_TRUE(logs.Contains("Prefab not found for type ShopPopup"));
    PopupService::ShowPopup<ShopPopup>();
    EXPECT_EQ(provider->GetTransform()->ChildCount(), 0);
    EXPECT_NE(PrefabProvider::GetResourceData(Gameplay::ResourceType::Coin), nullptr);
    EXPECT_EQ(PrefabProvider::GetResourceData(Gameplay::ResourceType::Star), nullptr);
    EXPECT_TRUE(logs.Contains("Check Resource Data Star"));
}

TEST_F(PopupsTest, AFreshPopupIsInvisibleAndAHideOfOneNeverShownOrAlreadyHiddenStillRaisesOnHide) {
    // Spawned and hidden in one call: the hide is raised once and the popup turns off.
    PopupService::HidePopup<HealthPopup>();
    // This looks up the instance that the hide has just spawned. The watch is attached only now,
    // so the events below hold the second hide alone.
    HealthPopup* health = PrefabProvider::SpawnedPopup<HealthPopup>();
    ASSERT_NE(health, nullptr);
    Watch(health);
    Step(30);
    EXPECT_FALSE(health->GetGameObject()->ActiveSelf());
    EXPECT_EQ(health->_canvasGroup->alpha, 0);
    health->Hide();
    EXPECT_EQ(events, std::vector<std::string>{"hide down"});
    // The object had turned itself off, so it is switched on by hand to let the second fade-out
    // run to its end.
    health->GetGameObject()->SetActive(true);
    Step(30);
    EXPECT_FALSE(health->GetGameObject()->ActiveSelf()) << "the second fade-out ends in deactivation too";
}

TEST_F(PopupsTest, AShowFadesInTakesTapsAtTheEndAndPlaysItsSoundThenAndTheFlagChangesAfterTheEvents) {
    HealthPopup* health = PrefabProvider::GetPopup<HealthPopup>();
    Watch(health);
    // These frames let the fade-out that comes with the spawn finish, so the show below starts
    // from a hidden popup, and the sounds are cleared just before it.
    Step(2);
    Engine::Audio::ClearPlayed();
    health->Show();
    EXPECT_EQ(events, std::vector<std::string>{"show down"}) << "not yet up inside OnShow";
    EXPECT_TRUE(health->IsEnabledAndActive());
    // Six frames are still inside the fade and sixteen are past its end, so taps and sound can be
    // told apart from the start of the show.
    Step(6);
    EXPECT_GT(health->_canvasGroup->alpha, 0.1f);
    EXPECT_LT(health->_canvasGroup->alpha, 0.9f);
    EXPECT_FALSE(health->_canvasGroup->interactable);
    EXPECT_TRUE(Sounds().empty()) << "the sound waits for the fade";
    Step(10);
    EXPECT_TRUE(CanvasGroupExtension::IsActive(health->_canvasGroup.Get()));
    EXPECT_TRUE(health->_canvasGroup->interactable);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"popup"});

    health->Hide();
    EXPECT_EQ(events.back(), "hide up") << "still up inside OnHide";
    EXPECT_FALSE(health->IsEnabledAndActive());
    Step(1);
    EXPECT_FALSE(health->_canvasGroup->interactable) << "no taps from the fade-out's first update";

    // Without the sound flag nothing plays.
    Step(30);
    Engine::Audio::ClearPlayed();
    health->_playSoundOnShow = false;
    health->Show();
    Step(30);
    EXPECT_TRUE(Sounds().empty());
}

// A hide leaves a fade-out behind that ends by switching the object off. Every show must cancel
// it, or the popup would vanish some frames after it was shown; the 30 frames after each show give
// a leftover fade the time to do so.
TEST_F(PopupsTest, AShowInTheFrameOfAHideOrOfTheSpawnKeepsThePopupUp) {
    // Spawned and shown in one frame: the spawn's instant fade-out never runs.
    PopupService::ShowPopup<RestartPopup>();
    RestartPopup* restart = PrefabProvider::SpawnedPopup<RestartPopup>();
    Step(30);
    EXPECT_TRUE(restart->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(CanvasGroupExtension::IsActive(restart->_canvasGroup.Get()));

    Watch(restart);
    restart->Hide();
    restart->ShowImmediate();
    Step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"hide up", "show down"}));
    EXPECT_TRUE(restart->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(restart->_canvasGroup->interactable);
    EXPECT_TRUE(CanvasGroupExtension::IsActive(restart->_canvasGroup.Get()));
    EXPECT_TRUE(restart->IsEnabledAndActive());

    // A show while the fade-out runs fades in from where it is.
    restart->Hide();
    Step(6);
    const float halfway = restart->_canvasGroup->alpha;
    // Makes sure the fade-out was really under way, since from full alpha the comparison below
    // would say nothing about where the new fade starts.
    ASSERT_LT(halfway, 0.9f);
    restart->Show();
    Step(1);
    EXPECT_GE(restart->_canvasGroup->alpha, halfway);
    Step(30);
    EXPECT_TRUE(restart->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(CanvasGroupExtension::IsActive(restart->_canvasGroup.Get()));
}

// The order is close event, hide event, then the flag, so both handlers still find the popup up.
// The pause ends only if the close button goes through the hide of the popup's own class.
TEST_F(PopupsTest, ACloseButtonRaisesItsEventWhileThePopupIsStillUpThenHidesIt) {
    BackToMenuPopup* menu = PrefabProvider::GetPopup<BackToMenuPopup>();
    menu->Show();
    Step(30);
    Watch(menu);
    menu->_closeButtons[0]->ClickButton();
    EXPECT_EQ(events, (std::vector<std::string>{"close up", "hide up"}));
    EXPECT_FALSE(pause->IsPaused()) << "the subclass's hide ran";
    Step(30);
    EXPECT_FALSE(menu->GetGameObject()->ActiveSelf());

    // The back-to-menu button hides the popup before the handlers added after it run.
    menu->Show();
    // Starts as true, so the test also fails if the handler is never called. It is added after the
    // popup's own handler, which has hidden the popup by the time this one runs.
    bool upWhenHeard = true;
    menu->BackToMenuButton()->OnClick += [&] { upWhenHeard = menu->IsEnabledAndActive(); };
    menu->BackToMenuButton()->ClickButton();
    EXPECT_FALSE(upWhenHeard);
}

TEST_F(PopupsTest, TheLevelNumberIsWrittenOnlyWhenThePopupAsksForIt) {
    BackToMenuPopup* menu = PrefabProvider::GetPopup<BackToMenuPopup>();
    menu->SetLevelText("Level 4");
    EXPECT_EQ(menu->_levelNumber->GetText(), "");
    menu->_isSetLevelNumber = true;
    menu->SetLevelText("Level 4");
    EXPECT_EQ(menu->_levelNumber->GetText(), "Level 4");
}

// The first call has a bad duration and the second a bad delay; each is logged under its own name
// and leaves the alpha at 0.5. In the valid call the delay is 12 frames and the fade 6, so frame
// 10 shows no change and frame 25 is past the end.
TEST_F(PopupsTest, NegativeFadeTimesAreRefusedAndChangeNothing) {
    auto* object = Engine::UI::CreateUIObject("Group");
    auto* group = object->AddComponent<Engine::UI::CanvasGroup>();
    group->alpha = 0.5f;
    CanvasGroupExtension::Show(group, -1, 0);
    CanvasGroupExtension::Hide(group, 0, -0.5f);
    Step(30);
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_TRUE(logs.Contains("Value cannot be negative: duration"));
    EXPECT_TRUE(logs.Contains("Value cannot be negative: delay"));
    // A delayed fade starts after its delay.
    CanvasGroupExtension::Hide(group, 0.1f, 0.2f);
    Step(10);
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_TRUE(group->interactable);
    Step(15);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
}

} // namespace
