/*
 * Checks what it costs to leave a level, by playing levels with an exit catcher attached and then
 * showing a menu with an exit checker. The ids of the last started and last ended level pass
 * between the two through PlayerPrefs, which is why an exit can still be settled after a restart.
 * A started level without a matching end costs one life, and inside a block it also sends the
 * player back to the first stage. Tests load first, then win, lose or do neither, and show the
 * menu last.
 */
#include "flow/levels/LevelExitCatcher.h"

#include <unistd.h>

#include <filesystem>

#include "Engine/PlayerPrefs.h"
#include "flow/state/Statistics.h"
#include "game/flow/levels/LevelTesting.h"
#include "puzzle/resources/ResourceHandler.h"

using namespace Infrastructure;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;

namespace {

constexpr const char* kStarted = "exit_catcher_last_started_level";
constexpr const char* kEnded = "exit_catcher_last_ended_level";

class LevelExitTest : public LevelTesting::LevelManagerTest {
protected:
    std::vector<std::string> sources;

    void SetUp() override {
        LevelManagerTest::SetUp();
        AddCatcher();
        // The three lives are added before the listener is, so this gain does not show up in
        // sources.
        ResourceHandler::AddResource(ResourceType::Health, 3);
        ResourceHandler::OnResourceChanged.Add(
            [this](ResourceType, int, int, std::string, std::string source) { sources.push_back(source); });
    }

    void AddCatcher() {
        auto* object = Engine::GameObject::Create("catcher");
        // Kept inactive until the manager is assigned, so that the catcher finds it when it is
        // enabled.
        object->SetActive(false);
        object->AddComponent<LevelExitCatcher>()->_levelManager = manager;
        object->SetActive(true);
    }

    // The menu becomes visible: its checker is enabled.
    LevelExitChecker* ShowMenu() {
        auto* checker = Engine::GameObject::Create("menu")->AddComponent<LevelExitChecker>();
        app->Step(0.02f);
        app->Step(0.02f);
        return checker;
    }
    int Health() { return ResourceHandler::GetResourceCount(ResourceType::Health).first; }
};

TEST_F(LevelExitTest, LeavingALoadedLevelCostsALifeAndTheRecordsAreThenForgotten) {
    Statistics::SetCurrentLevelIndex(2);
    Load();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(kStarted), "L2");

    LevelExitChecker* checker = ShowMenu();
    EXPECT_EQ(Health(), 2);
    EXPECT_EQ(sources, (std::vector<std::string>{"LevelExitCheck"}));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(kStarted));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(kEnded));
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2) << "outside blocks the index stays";

    // Enabling the checker a second time repeats the check. The records were removed by the first
    // one, so there is no exit left to charge.
    checker->GetGameObject()->SetActive(false);
    checker->GetGameObject()->SetActive(true);
    EXPECT_EQ(Health(), 2) << "one exit, one charge";
}

TEST_F(LevelExitTest, WinningAndThenLeavingIsFree) {
    Load();
    Complete();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(kEnded), "L0");
    ShowMenu();
    EXPECT_EQ(Health(), 3);
    EXPECT_TRUE(sources.empty());

    // A lost level is no finished level.
    Load();
    Lose();
    ShowMenu();
    EXPECT_EQ(Health(), 2);
}

TEST_F(LevelExitTest, AnExitInsideABlockGoesBackToItsFirstStageAndWithoutLivesStillDoes) {
    // Levels 0 to 2 form one block. Winning stage 0 moves the index to 1, and leaving from there
    // must bring it back to 0.
    Blocks(1, 3);
    Load();
    Complete();
    Load();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 1);
    ResourceHandler::TrySubtractResource(ResourceType::Health, 3);
    // The subtraction above is a resource change too. Clearing the list leaves room for entries
    // made by the exit check alone.
    sources.clear();

    ShowMenu();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
    EXPECT_EQ(Health(), 0);
    EXPECT_TRUE(sources.empty()) << "with no life left nothing is taken";
}

TEST_F(LevelExitTest, ALevelLeftByKillingTheProgramIsChargedAtTheNextLaunch) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("flow_level_exit_kill_" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, but ids are reused, so a directory left by an
    // earlier run is removed first.
    std::filesystem::remove_all(dir);
    Engine::ApplicationOptions options;
    options.dataDir = dir;
    // The restart puts the stored data into the test's directory and starts a new application, so
    // the scene, the catcher and the lives are set up again.
    Restart(options);
    events.clear();
    Build({"L0", "L1"});
    AddCatcher();
    ResourceHandler::AddResource(ResourceType::Health, 3);
    Statistics::SetCurrentLevelIndex(1);
    Load();
    // Killed: no pause, no quit, nothing saved after the level loaded.
    Engine::PlayerPrefs::Close();

    // The same options point at the same directory, so the started record and the three lives are
    // read back from disk. No level is built this time: the checker needs just the stored records.
    Restart(options);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(kStarted), "L1");
    ShowMenu();
    EXPECT_EQ(Health(), 2);
    // The application is ended before its directory is deleted, so that anything it still writes
    // on the way out does not bring the directory back.
    app.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
