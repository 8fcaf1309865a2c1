/*
 * Plays the main level manager through loading, winning, losing and failing, and checks which
 * event it relays and what it writes to Statistics. LoadLevel takes the stored index and copies a
 * template under the holder; completing that level picks the next index, by counting on, by
 * skipping exclusions or by drawing from a bag without repeats. Blocks add stages, whose end can
 * wait for a splash screen. The bag and the controller that adds a manager are tested here as
 * well.
 */
#include "flow/levels/PrefabBasedLevelManager.h"

#include <set>

#include "flow/levels/LevelManagerController.h"
#include "flow/levels/RandomNoRepeat.h"
#include "flow/state/Statistics.h"
#include "game/flow/levels/LevelTesting.h"

using namespace Infrastructure;
using Strings = std::vector<std::string>;

namespace {

class PrefabBasedLevelManagerTest : public LevelTesting::LevelManagerTest {};

TEST_F(PrefabBasedLevelManagerTest, LoadsTheStoredTemplateUnderTheHolderAndRelaysItsEvents) {
    int fadeOuts = 0;
    LevelManagerBase::FadeOutLoadingScreen = [&] { ++fadeOuts; };
    manager->levelStartedEvent = std::make_shared<Engine::Event<>>();
    manager->levelStartedEvent->Add([this] { events.push_back("started event"); });
    Statistics::SetCurrentLevelIndex(1);

    // Called directly and not through Load, so that no frame passes: the copy, its place and the
    // fade-out must be there at once, while the loaded event has to wait.
    manager->LoadLevel();
    EXPECT_EQ(CurrentId(), "L1");
    EXPECT_EQ(fadeOuts, 1);
    EXPECT_NE(manager->CurrentLevel()->GetGameObject(), Engine::Templates::Get("Levels/L1")) << "a copy";
    EXPECT_EQ(manager->CurrentLevel()->GetTransform()->GetParent(), holder->GetTransform());
    EXPECT_EQ(manager->CurrentLevel()->GetTransform()->GetPosition(), Engine::Vector3(2, 3, 0));
    EXPECT_TRUE(events.empty()) << "the level reports itself on its first frame";
    app->Step(0.02f);
    // The second frame shows that the level reports itself once and not on each frame.
    app->Step(0.02f);
    EXPECT_EQ(events, (Strings{"loaded", "started event"}));

    Complete();
    EXPECT_EQ(events.back(), "completed");
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    // The won level is still the current one here, so its event fires again. If the manager still
    // listened, the index would go to 3.
    Complete();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2) << "a completed level is no longer heard";

    Load();
    EXPECT_EQ(CurrentId(), "L2");
    Lose();
    EXPECT_EQ(events.back(), "not passed");
}

TEST_F(PrefabBasedLevelManagerTest, LoadingReplacesTheLevelAndClampsAnIndexPastTheEnd) {
    Load();
    // A Ref compares equal to null once its object is destroyed, so it can be checked after the
    // replacement.
    Engine::Ref<Gameplay::Level> first = manager->CurrentLevel();
    // Four templates have indices 0 to 3, so index 9 loads L3.
    Statistics::SetCurrentLevelIndex(9);
    Load();
    EXPECT_EQ(CurrentId(), "L3");
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 9) << "the stored index stays";
    EXPECT_TRUE(first == nullptr) << "the previous level is gone";

    // With the debug flag on, the stored index 9 plays no part in the choice.
    container->SetIsDebug(true);
    Load();
    EXPECT_EQ(CurrentId(), "debug");
}

TEST_F(PrefabBasedLevelManagerTest, TheLastTemplateWrapsToTheFirstAndFromThenOnExclusionsAreSkipped) {
    // Exclusions are matched by the reference object and not by the id. Container references share
    // one object per id, so the first entry matches the listed L1, while the hand-made L2 matches
    // nothing.
    container->_exclusionLevelsReference = {
        container->Reference("L1"),
        // Same id, another reference object: not excluded.
        std::make_shared<const LevelTemplateReference>(LevelTemplateReference{"L2"})};
    Load();
    Complete();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 1) << "nothing is skipped before the list was played through";
    EXPECT_FALSE(Statistics::AllLevelsCompleted());

    // Winning the last template, index 3, wraps to 0 and sets the flag. From then on the
    // exclusions count: the next win goes from 0 to 1, finds L1 excluded and ends on 2.
    Statistics::SetCurrentLevelIndex(3);
    Load();
    Complete();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
    EXPECT_TRUE(Statistics::AllLevelsCompleted());

    Load();
    Complete();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2) << "L1 is skipped, L2 is not";
}

TEST_F(PrefabBasedLevelManagerTest, TheExclusionSkipStopsAtTheEndOfTheList) {
    // Set by hand, because exclusions are ignored until the list has been played through once.
    Statistics::SetAllLevelsCompleted(true);
    container->_exclusionLevelsReference = {container->Reference("L2"), container->Reference("L3")};
    // After L1 comes 2, which is excluded, then 3, which is excluded too. The skip ends there and
    // the index starts over at 0.
    Statistics::SetCurrentLevelIndex(1);
    Load();
    manager->IncreaseLevelNumber(true);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0) << "past the excluded end it goes on from the start";

    for (const char* id : {"L0", "L1"})
        container->_exclusionLevelsReference.push_back(container->Reference(id));
    // No level was loaded in between, so L1 is still the current one. The expected 2 is one past
    // it, not one past the stored 0.
    manager->IncreaseLevelNumber(true);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2) << "with every template excluded the next one stays";
}

TEST_F(PrefabBasedLevelManagerTest, TheRandomizerNeverDrawsTheSameTemplateTwiceInARow) {
    container->_levelRandomizerAfterAllLevelsCompleted = true;
    // Starting on the last template makes the first step complete the list, which is what lets the
    // randomizer take over.
    Statistics::SetCurrentLevelIndex(3);
    Load();
    std::vector<int> drawn;
    // Draws many times over, so that all four indices turn up and many refills of the bag are
    // crossed.
    for (int i = 0; i < 400; ++i) {
        manager->IncreaseLevelNumber(true);
        drawn.push_back(Statistics::CurrentLevelIndex());
    }
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    std::set<int> seen(drawn.begin(), drawn.end());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    for (size_t i = 1; i < drawn.size(); ++i)
        ASSERT_NE(drawn[i], drawn[i - 1]) << "draw " << i;
}

TEST(RandomNoRepeatTest, EachRefillIsAPermutationThatDoesNotStartWithTheLastValue) {
    Engine::Application app;
    for (int count : {2, 3, 7}) {
        RandomNoRepeat bag;
        bag.Init(count);
        // No draw gives -1, so the first one passes. The value is kept across rounds, which also
        // compares the last draw of one bag with the first of the next. With count 2 this leaves a
        // strict alternation: after 0 1 the next bag must be 0 1 again.
        int previous = -1;
        for (int round = 0; round < 60; ++round) {
            std::set<int> values;
            // Takes exactly as many values as the bag holds, so a round lines up with one filling.
            for (int i = 0; i < count; ++i) {
                const int value = bag.GetAvailable();
                ASSERT_NE(value, previous) << "count " << count << " round " << round;
                values.insert(value);
                previous = value;
            }
            ASSERT_EQ(static_cast<int>(values.size()), count) << "one of each per bag";
        }
    }
    RandomNoRepeat one;
    // With a single value a repeat cannot be avoided, so 0 is handed out each time. Ids outside
    // the bag, and an empty bag, give -1.
    one.Init(1);
    EXPECT_EQ(one.GetAvailable(), 0);
    EXPECT_EQ(one.GetAvailable(), 0);
    EXPECT_EQ(one.GetAvailableAtId(1), -1);
    EXPECT_EQ(one.GetAvailableAtId(-1), -1);
    RandomNoRepeat empty;
    empty.Init(0);
    EXPECT_EQ(empty.GetAvailable(), -1);
}

// Keeps the callback without calling it, so the test decides when the screen counts as covering
// the board.
struct FakeSplash : ILevelSplashScreen {
    std::function<void()> shown;
    int hides = 0;
    void Show(std::function<void()> onShown) override { shown = std::move(onShown); }
    void Hide() override { ++hides; }
};

TEST_F(PrefabBasedLevelManagerTest, BlockStagesAdvanceTheIndexAndOnlyTheLastStageTheLevelNumber) {
    // Indices 0 to 2 are the three stages of one block. With no splash screen set, the first stage
    // ends at once.
    Blocks(1, 3);
    Load();
    EXPECT_EQ(manager->CurrentLevel()->GroupIndex(), 0);
    Complete();
    EXPECT_EQ(events.back(), "stage");
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 1);
    EXPECT_EQ(Statistics::PlayerLevel(), 1);

    FakeSplash splash;
    LevelManagerBase::SplashScreen = [&]() -> ILevelSplashScreen* { return &splash; };
    Load();
    EXPECT_EQ(manager->CurrentLevel()->GroupIndex(), 1);
    events.clear();
    Complete();
    EXPECT_TRUE(events.empty()) << "the stage ends once the splash screen covers the board";
    ASSERT_TRUE(splash.shown);
    // Plays the part of the finished show animation. The callback reports the stage and hides the
    // screen once.
    splash.shown();
    EXPECT_EQ(events, (Strings{"stage"}));
    EXPECT_EQ(splash.hides, 1);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2);

    // The last stage does not wait: completed arrives although the splash screen is still set and
    // its callback is not called. The player level rises here, once for the whole block, and index
    // 3 already belongs to the next block of three.
    Load();
    Complete();
    EXPECT_EQ(events.back(), "completed");
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 3);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    EXPECT_EQ(Statistics::CurrentGroupCapacity(), 3);
}

TEST_F(PrefabBasedLevelManagerTest, ATemplateThatDoesNotLoadIsReportedToTheCaller) {
    int fadeOuts = 0;
    LevelManagerBase::FadeOutLoadingScreen = [&] { ++fadeOuts; };
    // The reference is valid but no template is registered under this id, so the failure comes
    // from the load and not from the list.
    container->_levelsReference = {container->Reference("no_such_level")};
    Load();
    // One more frame passes, so a failure reported a second time would show in the size check.
    app->Step(0.02f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("failed: template 'no_such_level' does not load"), std::string::npos)
        << events[0];
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(fadeOuts, 0) << "the loading screen stays up";

    events.clear();
    container->_levelsReference.clear();
    Load();
    EXPECT_EQ(events, (Strings{"failed: the level list is empty"}));
}

TEST_F(PrefabBasedLevelManagerTest, TheControllerAddsTheChosenManager) {
    auto* object = Engine::GameObject::Create("controller");
    object->SetActive(false);
    // The base type is left at its default, which selects the prefab manager.
    auto* controller = object->AddComponent<LevelManagerController>();
    object->SetActive(true);
    ASSERT_NE(controller->Current(), nullptr);
    EXPECT_EQ(controller->Current(), object->GetComponent<PrefabBasedLevelManager>());
    EXPECT_EQ(LevelManagerController::BaseType, LevelManagerBaseType::Prefabs);

    auto* bonusObject = Engine::GameObject::Create("bonus controller");
    bonusObject->SetActive(false);
    auto* bonus = bonusObject->AddComponent<LevelManagerController>();
    bonus->_baseType = LevelManagerBaseType::Bonus;
    // A manager that is already assigned is used as it is, and the controller adds no component.
    // BaseType is shared by all controllers and now holds the type of the one activated last.
    bonus->BonusPrefabLevelManager = manager;
    bonusObject->SetActive(true);
    EXPECT_EQ(bonus->Current(), manager);
    EXPECT_EQ(LevelManagerController::BaseType, LevelManagerBaseType::Bonus);
    EXPECT_EQ(bonusObject->GetComponent<PrefabBasedLevelManager>(), nullptr);
}

} // namespace
