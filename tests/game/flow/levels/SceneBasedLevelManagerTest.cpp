/*
 * Drives a scene-based level manager through a four-entry list: two scenes hold a level, one name
 * is absent from the build list and one scene is empty. The fixture builds the scenes, binds the
 * services the manager is injected with, and records its events in order. The test requests a
 * load, steps frames so it can finish, then compares the record with the level index kept in
 * Statistics.
 */
#include "flow/levels/SceneBasedLevelManager.h"

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"
#include "flow/levels/LevelManagerController.h"
#include "flow/state/PauseManager.h"
#include "flow/state/Statistics.h"
#include "puzzle/level/Level.h"
#include "puzzle/resources/LevelDurationConfig.h"

using namespace Infrastructure;

namespace {

class SceneBasedLevelManagerTest : public EngineTesting::EngineTest {
protected:
    SceneBasedLevelManager* manager = nullptr;
    std::vector<std::string> events;
    std::vector<float> progress;

    void SetUp() override {
        auto level = [](const std::string& id) {
            // The id is captured by value because the builder outlives the temporary string it was
            // made from.
            return [id](Engine::Scene) {
                auto* root = Engine::GameObject::Create("level root");
                Engine::GameObject::Create(id)->GetTransform()->SetParent(root->GetTransform());
                root->GetTransform()
                    ->GetChild(0)
                    ->GetGameObject()
                    ->AddComponent<Gameplay::Level>()
                    ->_levelId = id;
            };
        };
        Engine::SceneManager::SetBuildList({{"Game", [](Engine::Scene) {}},
                                            {"LevelA", level("A")},
                                            {"LevelB", level("B")},
                                            {"Empty", [](Engine::Scene) {}}});
        app->Start();
        auto& project = Engine::DiContainer::Project();
        project.BindInstance(std::make_shared<PauseManager>());
        project.BindInstance(std::make_shared<Gameplay::LevelDurationConfig>());
        auto scenes = std::make_shared<ScenesContainer>();
        scenes->_levelScenes = {"LevelA", "LevelB", "Missing", "Empty"};
        project.BindInstance(scenes);

        auto* object = Engine::GameObject::Create("controller");
        // The base type is set while the object is inactive, so it is already in place on
        // activation. The manager fetched below is never added here by hand; it comes from the
        // controller.
        object->SetActive(false);
        object->AddComponent<LevelManagerController>()->_baseType = LevelManagerBaseType::Scenes;
        object->SetActive(true);
        manager = object->GetComponent<SceneBasedLevelManager>();
        ASSERT_NE(manager, nullptr);
        project.Inject(object);
        // The handler asks for the current level when the event fires, so the manager has to set
        // it before raising the event.
        manager->OnLevelLoaded.Add(
            [this] { events.push_back("loaded " + manager->CurrentLevel()->LevelId()); });
        manager->OnLevelCompleted.Add([this] { events.push_back("completed"); });
        manager->OnLevelLoadFailed.Add(
            [this](const std::string& why) { events.push_back("failed: " + why); });
        manager->OnSceneChangeProgressChanged.Add([this](float p) { progress.push_back(p); });
    }

    // A load needs frames to finish; the default of four steps gives it 0.08 s.
    void Frames(int n = 4) {
        for (int i = 0; i < n; ++i)
            app->Step(0.02f);
    }
};

TEST_F(SceneBasedLevelManagerTest, LoadsTheLevelSceneOnTopAndMovesOnThroughTheList) {
    manager->LoadLevel();
    Frames();
    ASSERT_EQ(events, (std::vector<std::string>{"loaded A"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName("Game").IsLoaded()) << "loaded on top";

    // Raising the level's own event stands in for a finished level. The manager listens to it and
    // moves the index from 0 to 1 and the player level from 1 to 2.
    manager->CurrentLevel()->OnLevelCompleted.Invoke();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 1);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    manager->LoadLevel();
    Frames();
    EXPECT_EQ(events.back(), "loaded B");
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("LevelA").IsLoaded())
        << "the previous level scene goes";

    manager->CurrentLevel()->OnLevelCompleted.Invoke();
    manager->LoadLevel();
    Frames();
    EXPECT_EQ(events.back(), "failed: no scene 'Missing' in the build list");
    // A failed load completes nothing, so the index is moved on to the empty scene by hand.
    Statistics::SetCurrentLevelIndex(3);
    manager->LoadLevel();
    Frames();
    EXPECT_EQ(events.back(), "failed: scene 'Empty' holds no level");

    // Index 3 is the last of four entries, so the step wraps to 0 and sets the completion flag.
    manager->IncreaseLevelNumber(true);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    Statistics::SetCurrentLevelIndex(9);
    manager->LoadLevel();
    // No frame is stepped first: LoadLevel corrects the index before it returns.
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0) << "an index past the last scene starts over";
}

} // namespace
