// The board generator's scene, as `game --board-generator` opens it: a plank per line with a
// hole per socket it spans, and a saved board that the level builder loads.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "SceneTesting.h"
#include "puzzle/generator/LevelGenerator.h"
#include "puzzle/items/BasePlankSettings.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelBuilder.h"

namespace {

using namespace SceneTesting;
using Infrastructure::GameScenes;
using Infrastructure::LevelGeneratorLogic::LevelGenerator;

// Opens the generator scene with a fixed random seed, then checks the board it builds twice: live
// in the scene, and after a trip through the saved file. Both tests get their generator from Open,
// which steps frames until the planks exist. The first pairs plank i with link i of the board and
// compares holes and length. The second presses the scene's own save button, parses the written
// file and builds a level from it. The counts of 10 sockets and 7 bolts are expected of the board
// that seed 7 gives.
class BoardGeneratorSceneTest : public SceneTest {
protected:
    LevelGenerator* Open() {
        // Seeded before the load, so whatever the scene draws while it builds starts from the same
        // state in both tests.
        Engine::Random::InitState(7);
        Engine::SceneManager::LoadScene(GameScenes::BoardGenerator);
        LevelGenerator* generator = nullptr;
        // The search runs again on each check and writes to the outer variable. If the wait runs
        // out, that variable may be null or hold a generator without planks, so callers assert
        // both.
        StepUntil([&generator] {
            generator = Engine::GameObject::FindObjectOfType<LevelGenerator>();
            return generator && generator->PlanksBuilt();
        });
        return generator;
    }
    static Engine::GameObject* Find(const std::string& name) {
        // The true takes in inactive objects too; the first match wins, and an unknown name gives
        // null.
        for (auto* transform : Engine::GameObject::FindObjectsOfType<Engine::Transform>(true))
            if (transform->GetGameObject()->GetName() == name) return transform->GetGameObject();
        return nullptr;
    }
};

TEST_F(BoardGeneratorSceneTest, EachLineGetsAPlankWithAHolePerSocketAndItsLengthPlusTheOffset) {
    LevelGenerator* generator = Open();
    ASSERT_TRUE(generator && generator->PlanksBuilt());
    const auto* board = generator->_boardGenerator.GetBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<Gameplay::Socket>().size(), 10u) << "the used points";
    ASSERT_FALSE(board->Links().empty());
    // Equal sizes are asserted first, as the loop uses one index for both lists.
    ASSERT_EQ(generator->Planks().size(), board->Links().size());
    for (size_t i = 0; i < board->Links().size(); ++i) {
        const auto& link = board->Links()[i];
        Gameplay::Plank* plank = generator->Planks()[i].Get();
        ASSERT_TRUE(plank);
        EXPECT_EQ(plank->GetAllHoles().size(), link.Dots.size());
        std::vector<Engine::Vector2> points;
        // Socket positions in link order, flattened to x and y, are what the length is measured
        // from. For a measured length of 3 the plank must be 3.5 wide.
        for (auto* dot : link.Dots) {
            const auto p = generator->SocketOf(dot)->GetTransform()->GetPosition();
            points.push_back({p.x, p.y});
        }
        EXPECT_NEAR(plank->GetComponent<Gameplay::BasePlankSettings>()->_size.x,
                    LevelGenerator::GetLenght(points) + 0.5f, 1e-4f);
        EXPECT_EQ(plank->GetRigidbody2D()->GetBodyType(), Engine::RigidbodyType2D::Kinematic);
    }
}

TEST_F(BoardGeneratorSceneTest, TheSaveButtonWritesALevelThatTheLevelBuilderLoads) {
    LevelGenerator* generator = Open();
    ASSERT_TRUE(generator && generator->PlanksBuilt());
    Engine::GameObject* save = Find("SaveButton");
    ASSERT_TRUE(save);
    // The handler runs inside this call: the file is expected on the next lines with no frame
    // stepped.
    save->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    const std::string path = GameScenes::GeneratedLevelPath();
    EXPECT_EQ(std::filesystem::path(path), DataDir() / "generated_levels" / "generated.json");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();

    std::string error;
    auto saved = Gameplay::LevelBuilder::ParseText(text.str(), "generated", &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->sockets.size(), 10u);
    EXPECT_EQ(saved->planks.size(), generator->_boardGenerator.GetBoard()->Links().size());
    size_t bolts = 0;
    for (const auto& socket : saved->sockets)
        bolts += socket.bolt ? 1 : 0;
    // With 10 sockets saved, 3 of them must come back without a bolt.
    EXPECT_EQ(bolts, 7u) << "a bolt in every active socket";

    Engine::GameObject* root = Engine::GameObject::Create("GeneratedLevel");
    // The root stays inactive while the level is built and inspected, so the plank search below
    // has to include inactive objects.
    root->SetActive(false);
    Gameplay::LevelBuilder::Build(*saved, root);
    EXPECT_TRUE(root->GetComponent<Gameplay::Level>());
    EXPECT_EQ(root->GetComponentsInChildren<Gameplay::Plank>(true).size(), saved->planks.size());
    EXPECT_TRUE(logs.Messages(Engine::LogLevel::Error).empty());
}

} // namespace
