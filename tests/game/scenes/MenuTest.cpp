// The boot scene to the menu, and the menu's play button.
#include <gtest/gtest.h>

#include "SceneTesting.h"
#include "flow/installers/ProjectInstaller.h"
#include "flow/menu/MainMenuSceneHelper.h"
#include "flow/state/PauseManager.h"
#include "kit/core/LocalizationSource.h"
#include "ui/buttons/SwitchButtons.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/SimplePopups.h"

namespace {

using namespace SceneTesting;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using Infrastructure::GameScenes;
using Infrastructure::LoadingScreenController;

// Adds nothing to the base; it only gives these tests a suite name of their own, as TEST_F needs a
// class of that name.
class MenuTest : public SceneTest {};

TEST_F(MenuTest, TheBootSceneHandsOnThroughThePreloaderToTheMenu) {
    std::vector<std::string> loaded;
    // Subscribed before the boot, so the list holds the very first scene too and shows the order
    // as well as the names.
    Engine::SceneManager::SceneLoaded() +=
        [&](Engine::Scene scene, Engine::LoadSceneMode) { loaded.push_back(scene.GetName()); };
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Loading", "Preloader", "Menu"}));
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 1) << "each step replaced the one before";
    EXPECT_EQ(Engine::SceneManager::SceneCountInBuildSettings(), 5) << "the bonus scene keeps its slot";

    // The cover is ready behind the menu; the menu scope hands out the project's objects.
    ASSERT_NE(LoadingScreenController::Instance(), nullptr);
    EXPECT_EQ(LoadingScreenController::Instance()->loadingCanvas->sortingOrder,
              LoadingScreenController::BehindOrder);
    EXPECT_TRUE(LoadingScreenController::Instance()->animRoot->ActiveSelf());
    auto& menuScope = Engine::DiContainer::ForScene(Menu()->GetGameObject()->GetScene());
    ASSERT_NE(menuScope.Resolve<Infrastructure::PauseManager>(), nullptr);
    // Compares addresses: the menu's scope must pass on the project's own object, not make a
    // second one, or the pause state would be split in two.
    EXPECT_EQ(menuScope.Resolve<Infrastructure::PauseManager>(),
              Engine::DiContainer::Project().Resolve<Infrastructure::PauseManager>());
    EXPECT_EQ(Count(ResourceType::Health), 5) << "a fresh install starts with full lives";
}

// The grant hangs on the stored first-start flag, so it must survive both a reload of the scene
// and a restart that keeps the stored state.
TEST_F(MenuTest, OnlyTheFirstMenuWakeOfAnInstallGrantsATicket) {
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(Count(ResourceType::Ticket), 1);
    EXPECT_FALSE(Infrastructure::Statistics::IsFirstStart());
    EXPECT_NE(std::find(record.begin(), record.end(), "add Ticket 1 OnFirstStart"), record.end());

    // The menu woken again, and the program started again on the same stored state.
    Engine::SceneManager::LoadScene(GameScenes::Menu);
    Step(3);
    EXPECT_EQ(Count(ResourceType::Ticket), 1);
    Restart();
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(Count(ResourceType::Ticket), 1);
}

TEST_F(MenuTest, ThePlayButtonOpensTheGameOverTheMenuOnlyWithLivesAndNoBlock) {
    struct Case {
        const char* name;
        int health;
        bool infinite;
        bool blocked;
        bool loads;
        bool healthPopup;
    };
    // Each row isolates one reason. The blocked row has 3 lives, so only the block can stop it,
    // and the infinite row has none, so only infinity can let it through.
    const Case cases[] = {
        {"no lives", 0, false, false, false, true},
        {"no lives but infinite", 0, true, false, true, false},
        {"blocked by the automation check", 3, false, true, false, false},
        {"lives", 3, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        ASSERT_TRUE(BootToMenu());
        // Emptied first and then filled, which gives the exact number whatever the start: 5 lives
        // go to 0, then up to 3.
        ResourceHandler::TrySubtractResource(ResourceType::Health, Count(ResourceType::Health));
        ResourceHandler::AddResource(ResourceType::Health, c.health);
        ResourceHandler::SetInfinity(ResourceType::Health, c.infinite);
        fraud.blocked = c.blocked;
        // Zeroed after the boot, so only checks caused by the press below are counted.
        fraud.checks = 0;

        PressPlay();
        if (c.loads) {
            // Looked at before any frame runs: the cover must be on top and the menu hidden within
            // the click itself, or the change would be seen.
            EXPECT_EQ(LoadingScreenController::Instance()->loadingCanvas->sortingOrder,
                      LoadingScreenController::TopOrder)
                << "the cover hides the change";
            EXPECT_FALSE(Menu()->GetGameObject()->ActiveSelf()) << "the menu hides at once";
        }
        Step(4);
        EXPECT_EQ(GameSceneLoaded(), c.loads);
        EXPECT_EQ(Menu()->GetGameObject()->ActiveSelf(), !c.loads);
        // A press that loads counts one check. Without lives, or while blocked, the counter stays
        // at 0.
        EXPECT_EQ(fraud.checks, c.loads ? 1 : 0);
        EXPECT_EQ(ShownPopups(),
                  c.healthPopup ? std::vector<std::string>{"HealthPopup"} : std::vector<std::string>{});
        if (c.loads) {
            EXPECT_EQ(Engine::SceneManager::SceneCount(), 2) << "loaded additively";
            EXPECT_TRUE(Engine::SceneManager::GetSceneByBuildIndex(GameScenes::Menu).IsLoaded());
        }
        // Switched off at the end of the round, so infinite lives don't reach into the next case.
        ResourceHandler::SetInfinity(ResourceType::Health, false);
    }
}

TEST_F(MenuTest, TheHealthButtonOpensTheShopUnlessLivesAreInfinite) {
    ASSERT_TRUE(BootToMenu());
    Menu()->_menuGUI->HealthButton()->onClick.Invoke();
    ResourceHandler::SetInfinity(ResourceType::Health, true);
    Menu()->_menuGUI->HealthButton()->onClick.Invoke();
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{"ShopPopup"});
    EXPECT_FALSE(Menu()->_menuGUI->LeaderboardButton()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Menu()->_menuGUI->LevelNumber()->GetText(), "Level 1");
}

TEST_F(MenuTest, TheLanguagePanelSwitchesTheLanguageAndMarksTheCurrentOne) {
    ASSERT_TRUE(BootToMenu());
    UI::Popups::PopupService::ShowPopup<UI::Popups::LanguagePanel>();
    Step();
    auto* panel = Popup<UI::Popups::LanguagePanel>();
    ASSERT_NE(panel, nullptr);
    // The checks below rely on the order of the buttons matching the language list: index 0 is
    // English and index 1 is Russian.
    auto buttons = panel->GetGameObject()->GetComponentsInChildren<UI::Buttons::LanguageButton>();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(UI::Buttons::LanguageButton::GetAllLanguages(),
              (std::vector<std::string>{"English", "Russian"}));
    // The mark is read from its alpha, 1 for the current language and 0 for the other. Its object
    // may stay active either way.
    auto mark = [&](size_t i) { return buttons[i]->_selection->GetColor().a; };
    EXPECT_EQ(Menu()->_menuGUI->LevelNumber()->GetText(), "Level 1");
    buttons[1]->ClickButton();
    EXPECT_EQ(Utils::LocalizationSource::Current->CurrentLanguage(), "Russian");
    EXPECT_EQ(Menu()->_menuGUI->LevelNumber()->GetText(), "Уровень 1") << "the menu's level label follows";
    EXPECT_EQ(mark(1), 1.0f);
    EXPECT_EQ(mark(0), 0.0f);
    // Only the mark changes: the button keeps its own look.
    EXPECT_EQ(buttons[1]->Image()->GetColor().a, buttons[0]->Image()->GetColor().a);
    // Switching back shows that the mark and the label move in both directions, not just away from
    // the starting language.
    buttons[0]->ClickButton();
    EXPECT_EQ(Utils::LocalizationSource::Current->CurrentLanguage(), "English");
    EXPECT_EQ(Menu()->_menuGUI->LevelNumber()->GetText(), "Level 1");
    EXPECT_EQ(mark(0), 1.0f);
    EXPECT_EQ(mark(1), 0.0f);
}

} // namespace

namespace {

using namespace SceneTesting;

class ProjectInstallerTest : public SceneTest {};

TEST_F(ProjectInstallerTest, OnlyTheExactVariantAGroupGetsTheSecondLevelList) {
    MakeSdk();
    // The two containers are left empty, because only which of them gets bound matters. They are
    // made once and shared by all rounds.
    auto control = Engine::ScriptableObject::CreateInstance<Infrastructure::PrefabsContainer>();
    auto variantA = Engine::ScriptableObject::CreateInstance<Infrastructure::PrefabsContainer>();
    // The match is exact: another case, an empty value, another group and no value at all each
    // lead to the control list.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"variant_a", true}, {"Variant_A", false}, {"", false}, {"control", false}, {std::nullopt, false},
    };
    for (const auto& [value, second] : cases) {
        SCOPED_TRACE(value.value_or("(none)"));
        // Clearing first removes the value of the round before, so the last case really runs with
        // the key absent.
        remote->values.clear();
        if (value) remote->values["level_balance"] = *value;
        auto* object = Engine::GameObject::Create("ProjectInstaller");
        // Kept inactive while the component is added, so it doesn't wake before its two containers
        // are set. Switching the object on afterwards runs the installer with both in place.
        object->SetActive(false);
        auto* installer = object->AddComponent<Infrastructure::ProjectInstaller>();
        installer->_prefabsContainer = control;
        installer->_prefabsContainer_LevelBalanceA = variantA;
        object->SetActive(true);
        EXPECT_EQ(Engine::DiContainer::Project().Resolve<Infrastructure::PrefabsContainer>(),
                  second ? variantA : control);
        // Destruction takes effect with the frame, so a step is run to have this installer gone
        // before the next round makes its own.
        Engine::Object::Destroy(object);
        Step();
    }
}

} // namespace
