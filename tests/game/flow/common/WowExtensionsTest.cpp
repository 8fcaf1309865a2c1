#include "flow/common/WowExtensions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"
#include "flow/common/DebugConsoleCommands.h"
#include "flow/common/ParticleHandler.h"
#include "flow/common/PersistentSceneObject.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/items/Plank.h"
#include "puzzle/resources/ResourceHandler.h"

using namespace Infrastructure;

namespace {

TEST(WowExtensionsTest, ShortNumbersCutToLeadingDigitsAndALetter) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"},
        {9999, "9999"},
        {10000, "10K"},
        {12345, "12K"},
        {999999, "999K"},
        {1000000, "1M"},
        {1234567890, "1B"},
        {std::numeric_limits<uint64_t>::max(), "18Q"},
        {99999999999, "99B"},
        {1000000000000, "1t"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(WowExtensions::ToShortString(value), text) << value;
    EXPECT_EQ(WowExtensions::ToShortString(-1), "18Q") << "a negative int reads as its 64-bit complement";
    EXPECT_EQ(WowExtensions::ToShortString(42), "42");
}

TEST(WowExtensionsTest, SignsLayersAndRanges) {
    Engine::Application app;
    EXPECT_EQ(WowExtensions::Sign(0.0f), -1);
    EXPECT_EQ(WowExtensions::Sign(0.5f), 1);
    EXPECT_EQ(WowExtensions::Sign(false), -1);
    EXPECT_EQ(WowExtensions::ToInt(true), 1);
    EXPECT_TRUE(WowExtensions::IsEven(-4));
    EXPECT_FALSE(WowExtensions::IsEven(7));
    EXPECT_TRUE(WowExtensions::Contains(1 << 8, 8));
    EXPECT_TRUE(WowExtensions::Contains(1 << 8, 40)) << "the layer counts mod 32";
    EXPECT_FALSE(WowExtensions::Contains(1 << 8, 9));
    EXPECT_EQ(WowExtensions::RandomIntValue(Vector2Int{2, 2}, false), 2)
        << "an empty range gives its lower bound";
    for (int i = 0; i < 50; ++i) {
        const int exclusive = WowExtensions::RandomIntValue(Vector2Int{1, 3}, false);
        EXPECT_TRUE(exclusive == 1 || exclusive == 2);
        const int inclusive = WowExtensions::RandomIntValue(Vector2Int{1, 2}, true);
        EXPECT_TRUE(inclusive == 1 || inclusive == 2);
        const int rounded = WowExtensions::RandomIntValue(Engine::Vector2{0.5f, 2.5f});
        EXPECT_TRUE(rounded == 1 || rounded == 2);
        const Engine::Vector3 p = WowExtensions::GenerateRandomPosition({1, 5, 1}, 2, 4);
        EXPECT_TRUE(WowExtensions::IsIntersection(p, {1, 0, 1}, 2, 4));
        EXPECT_EQ(p.y, 5.0f);
    }
    EXPECT_EQ(WowExtensions::GetRandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(WowExtensions::GetRandomElement(static_cast<const std::vector<int>*>(nullptr)), 0);
    float value = 7;
    WowExtensions::Clamp(value, 0, 5);
    EXPECT_EQ(value, 5);
    int asked = 0;
    int self = 3;
    WowExtensions::With<int>(self, nullptr, [&] { return ++asked > 0; });
    EXPECT_EQ(asked, 1) << "the condition is asked without an action";
}

class WowExtensionsSceneTest : public EngineTesting::EngineTest {};

TEST_F(WowExtensionsSceneTest, DestroyChildrenAtOnceOrAtTheEndOfTheFrame) {
    auto* parent = Engine::GameObject::Create("parent")->GetTransform();
    for (int i = 0; i < 3; ++i)
        Engine::GameObject::Create("child")->GetTransform()->SetParent(parent);
    WowExtensions::DestroyChildren(parent, false);
    EXPECT_EQ(parent->ChildCount(), 3) << "until the end of the frame";
    app->Step(0.02f);
    EXPECT_EQ(parent->ChildCount(), 0);

    for (int i = 0; i < 3; ++i)
        Engine::GameObject::Create("child")->GetTransform()->SetParent(parent);
    WowExtensions::DestroyChildren(parent, true);
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(WowExtensionsSceneTest, DistancesAndTheHorizontalFacing) {
    auto* origin = Engine::GameObject::Create("origin")->GetTransform();
    auto* target = Engine::GameObject::Create("target")->GetTransform();
    target->SetPosition({3, 7, 4});
    EXPECT_FLOAT_EQ(WowExtensions::DistanceTo(origin, target), std::sqrt(74.0f));
    EXPECT_FLOAT_EQ(WowExtensions::SqrDistanceTo(origin, Engine::Vector3{3, 0, 4}), 25.0f);
    EXPECT_FLOAT_EQ(WowExtensions::Dot(origin, target), 0.8f) << "height does not count";
    origin->SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(WowExtensions::Dot(origin, target), 0.6f, 1e-5f);
    target->SetPosition({0, 9, 0});
    EXPECT_EQ(WowExtensions::Dot(origin, target), 0.0f) << "straight above: no horizontal direction";
}

TEST_F(WowExtensionsSceneTest, ThePoolMakesANewEffectOnlyWhenAllAreBusy) {
    auto* prefab = Engine::GameObject::Create("dust")->AddComponent<Engine::ParticleSystem>();
    prefab->GetGameObject()->SetActive(false);
    auto* pool = Engine::GameObject::Create("pool")->AddComponent<ParticlesPool>();
    pool->_particlePrefab = prefab;

    Engine::ParticleSystem* first = pool->GetParticle();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    Engine::ParticleSystem* second = pool->GetParticle();
    EXPECT_NE(second, first);
    EXPECT_EQ(pool->Size(), 2u);

    first->GetGameObject()->SetActive(false); // played out
    EXPECT_EQ(pool->GetParticle(), first);
    EXPECT_EQ(pool->Size(), 2u);
    EXPECT_EQ(ScreenEdgePosition::GetDownEdgePosition({1, 1, 0}), Engine::Vector3()) << "no camera";
}

TEST_F(WowExtensionsSceneTest, AFallenPlankRaisesDustAtTheBottomEdgeBelowIt) {
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);

    auto* prefab = Engine::GameObject::Create("dust")->AddComponent<Engine::ParticleSystem>();
    auto* pool = Engine::GameObject::Create("pool")->AddComponent<ParticlesPool>();
    pool->_particlePrefab = prefab;
    auto* handlerObject = Engine::GameObject::Create("dust handler");
    handlerObject->SetActive(false);
    handlerObject->AddComponent<ParticleHandler>()->_particlesPool = pool;
    handlerObject->SetActive(true);

    auto* plank = Engine::GameObject::Create("plank")->AddComponent<Gameplay::Plank>();
    plank->GetTransform()->SetPosition({1, 2, 0});
    Gameplay::PlankHolder::OnPlankReleasedByDrop.Invoke(plank);

    ASSERT_EQ(pool->Size(), 1u);
    Engine::ParticleSystem* dust =
        pool->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Engine::ParticleSystem>();
    const Engine::Vector3 at = dust->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, 1.0f, 1e-4f);
    EXPECT_NEAR(at.y, -4.5f, 1e-4f) << "the bottom edge raised by the offset";
    EXPECT_EQ(dust->PlayCount(), 1);

    Engine::Object::Destroy(handlerObject);
    app->Step(0.02f);
    Gameplay::PlankHolder::OnPlankReleasedByDrop.Invoke(plank);
    EXPECT_EQ(pool->Size(), 1u) << "a destroyed handler no longer listens";
}

TEST_F(WowExtensionsSceneTest, APersistentObjectSurvivesASceneLoad) {
    Engine::SceneManager::SetBuildList({{"First", [](Engine::Scene) {}}, {"Second", [](Engine::Scene) {}}});
    app->Start();
    Engine::Ref<Engine::GameObject> kept = Engine::GameObject::Create("kept");
    kept->AddComponent<PersistentSceneObject>();
    Engine::Ref<Engine::GameObject> dropped = Engine::GameObject::Create("dropped");
    Engine::SceneManager::LoadScene("Second");
    app->Step(0.02f);
    app->Step(0.02f);
    EXPECT_TRUE(kept != nullptr);
    EXPECT_TRUE(dropped == nullptr);
}

TEST_F(WowExtensionsSceneTest, ConsoleCommandsAddResourcesAndNeedExactlyOneLevel) {
    DebugConsoleCommands::AddResources(Gameplay::ResourceType::Ticket);
    EXPECT_EQ(Gameplay::ResourceHandler::GetResourceCount(Gameplay::ResourceType::Ticket).first, 1000);
    EXPECT_TRUE(logs.Contains("Added 1000 Ticket"));
    DebugConsoleCommands::AddMoney();
    EXPECT_EQ(Gameplay::ResourceHandler::GetResourceCount(Gameplay::ResourceType::Coin).first, 10000);

    DebugConsoleCommands::CompleteLevel();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "The Number of Levels is Not One in Scene !"));
    EXPECT_EQ(DebugConsoleCommands::Commands().size(), 6u);
}

} // namespace
