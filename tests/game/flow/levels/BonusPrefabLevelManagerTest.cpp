/*
 * Runs a bonus manager next to the main levels' manager and checks what the two share and what
 * they keep apart. The bonus manager is made by an activated controller, reads templates B0 to B2
 * from its own container and puts its levels under the same holder as the main one. Loads and wins
 * are driven by hand, and the outcome is read from Statistics and from the event list inherited
 * from the base fixture. Both managers write to that list, so the bonus entries carry a prefix.
 */
#include "flow/levels/BonusPrefabLevelManager.h"

#include "flow/levels/LevelManagerController.h"
#include "flow/state/Statistics.h"
#include "game/flow/levels/LevelTesting.h"

using namespace Infrastructure;
using Strings = std::vector<std::string>;

namespace {

// The main levels' manager beside a bonus manager with a container of its own.
class BonusPrefabLevelManagerTest : public LevelTesting::LevelManagerTest {
protected:
    void SetUp() override {
        LevelManagerTest::SetUp();
        // This container is not bound for injection, because the project container already holds
        // the main levels' one under the same type. It reaches the bonus manager through a plain
        // field assignment further down.
        bonusContainer = std::make_shared<PrefabsContainer>();
        for (const char* id : {"B0", "B1", "B2"}) {
            RegisterLevel(id);
            bonusContainer->_levelsReference.push_back(bonusContainer->Reference(id));
        }
        auto* object = Engine::GameObject::Create("bonus controller");
        // The object stays inactive while the base type is set. Activation is the moment the
        // controller picks its manager, so a type set afterwards would come too late.
        object->SetActive(false);
        auto* controller = object->AddComponent<LevelManagerController>();
        controller->_baseType = LevelManagerBaseType::Bonus;
        object->SetActive(true);
        bonus = static_cast<BonusPrefabLevelManager*>(controller->Current());
        bonus->_prefabsContainer = bonusContainer;
        bonus->_levelParent = holder;
        Engine::DiContainer::Project().Inject(object);
        bonus->OnLevelLoaded.Add([this] { events.push_back("bonus loaded"); });
        bonus->OnLevelCompleted.Add([this] { events.push_back("bonus completed"); });
        bonus->OnLevelStageCompleted.Add([this] { events.push_back("bonus stage"); });
        // One frame passes so that the new manager has started before a test loads a level.
        app->Step(0.02f);
    }
    void LoadBonus() {
        bonus->LoadLevel();
        app->Step(0.02f);
    }
    std::string BonusId() const {
        Gameplay::Level* level = bonus->CurrentLevel();
        return level ? level->LevelId() : "";
    }

    std::shared_ptr<PrefabsContainer> bonusContainer;
    BonusPrefabLevelManager* bonus = nullptr;
};

TEST_F(BonusPrefabLevelManagerTest, TheControllerAddsTheBonusManagerWhenNoneIsSet) {
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->GetGameObject()->GetComponent<BonusPrefabLevelManager>(), bonus);
    EXPECT_EQ(LevelManagerController::BaseType, LevelManagerBaseType::Bonus);
}

// A win moves the bonus index on and never the player's level; inside a block it is still a
// whole level.
TEST_F(BonusPrefabLevelManagerTest, PlaysItsOwnIndexAndCountsNoPlayerLevel) {
    // With blocks from level 1 in threes, main index 2 is the last stage of a block. The bonus win
    // still reports completed and not stage, moves the bonus index from 1 to 2 and leaves the main
    // index at 2.
    Blocks(1, 3);
    Statistics::SetCurrentLevelIndex(2);
    Statistics::SetCurrentBonusLevelIndex(1);
    LoadBonus();
    EXPECT_EQ(BonusId(), "B1");
    EXPECT_EQ(events, (Strings{"bonus loaded"}));
    bonus->CurrentLevel()->OnLevelCompleted.Invoke();
    EXPECT_EQ(events, (Strings{"bonus loaded", "bonus completed"}));
    EXPECT_EQ(Statistics::CurrentBonusLevelIndex(), 2);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2);
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
}

// One flag for both kinds: the last bonus template sets it, and the main levels read it.
TEST_F(BonusPrefabLevelManagerTest, TheLastBonusTemplateWrapsAndSetsTheSharedFlag) {
    // Index 2 is the last of three templates, so the win wraps the bonus index to 0 and sets the
    // flag.
    Statistics::SetCurrentBonusLevelIndex(2);
    LoadBonus();
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    bonus->CurrentLevel()->OnLevelCompleted.Invoke();
    EXPECT_EQ(Statistics::CurrentBonusLevelIndex(), 0);
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    EXPECT_TRUE(Statistics::AllBonusLevelsCompleted());

    // With the flag set and the randomizer on, the next one is drawn: never the same twice running.
    bonusContainer->_levelRandomizerAfterAllLevelsCompleted = true;
    // The bag is filled for the three bonus templates, so that a draw gives an index from 0 to 2.
    bonus->RandomLevelNumber().Init(3);
    LoadBonus();
    EXPECT_EQ(BonusId(), "B0");
    bonus->CurrentLevel()->OnLevelCompleted.Invoke();
    // Nothing has been drawn yet when the loop starts, so the first pass has no earlier draw to
    // compare with. From the second pass on, each level is held against the one before it.
    std::string last;
    for (int i = 0; i < 12; ++i) {
        LoadBonus();
        EXPECT_NE(BonusId(), last);
        last = BonusId();
        bonus->CurrentLevel()->OnLevelCompleted.Invoke();
    }
}

TEST_F(BonusPrefabLevelManagerTest, AMissingContainerOrTemplateFailsTheLoad) {
    std::vector<std::string> failures;
    bonus->OnLevelLoadFailed.Add([&](const std::string& why) { failures.push_back(why); });
    // The order matters: the empty list has to be tried while the container is still set, since a
    // missing container gives a different message. Both loads must report and return, leaving no
    // current level.
    bonusContainer->_levelsReference.clear();
    LoadBonus();
    bonus->_prefabsContainer = nullptr;
    LoadBonus();
    EXPECT_EQ(failures, (Strings{"the bonus level list is empty", "no bonus level container"}));
    EXPECT_EQ(bonus->CurrentLevel(), nullptr);
}

} // namespace
