/*
 * Pins down the contracts of the small game helpers: number text, signs and ranges, distances,
 * facing, agent arrival, the particle pool, plank dust, persistent objects and the debug console.
 * The pure helpers run in plain tests, while those that touch scene objects run on a fixture whose
 * app is advanced by hand with Step. Deferred work such as destruction, scene loads and frame time
 * depends on these steps, so where a Step stands between two checks is part of what is tested.
 * Several tests share static state (resource counts, the plank event, the console's command list)
 * and rely on each test starting with it fresh.
 */
#include "flow/common/WowExtensions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/NavMeshAgent.h"
#include "Externals/DebugConsole.h"
#include "engine/EngineTesting.h"
#include "flow/common/DebugConsoleCommands.h"
#include "flow/common/ParticleHandler.h"
#include "flow/common/PersistentSceneObject.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/items/Plank.h"
#include "puzzle/resources/ResourceHandler.h"

using namespace Infrastructure;

namespace {

// The number is cut, never rounded: 12345 / 1000 is 12.345 and gives 12K, and 999999 stays 999K
// instead of becoming 1M. Letters start at five digits, so 9999 is still written out. The
// thousands of billions use a small t, and the largest 64-bit value, about 18.4 times 10 to the
// 18th, gives 18Q.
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
    // Zero and false both count as negative here, so callers can multiply by the result without
    // getting 0.
    EXPECT_EQ(WowExtensions::Sign(0.0f), -1);
    EXPECT_EQ(WowExtensions::Sign(0.5f), 1);
    EXPECT_EQ(WowExtensions::Sign(false), -1);
    EXPECT_EQ(WowExtensions::ToInt(true), 1);
    EXPECT_TRUE(WowExtensions::IsEven(-4));
    EXPECT_FALSE(WowExtensions::IsEven(7));
    // The first argument is a bit mask and the second a bit index, so 1 << 8 contains layer 8.
    // Index 40 wraps to 40 - 32 = 8 and hits the same bit.
    EXPECT_TRUE(WowExtensions::Contains(1 << 8, 8));
    EXPECT_TRUE(WowExtensions::Contains(1 << 8, 40)) << "the layer counts mod 32";
    EXPECT_FALSE(WowExtensions::Contains(1 << 8, 9));
    EXPECT_EQ(WowExtensions::RandomIntValue(Vector2Int{2, 2}, false), 2)
        << "an empty range gives its lower bound";
    // The draws are random, so each is checked against the full set of allowed results, over 50
    // rounds to make a stray bound likely to show. Nothing here demands that both results turn up.
    for (int i = 0; i < 50; ++i) {
        // With the flag false the upper bound is left out, so {1, 3} yields 1 or 2. With true it
        // is included, so {1, 2} yields the same pair.
        const int exclusive = WowExtensions::RandomIntValue(Vector2Int{1, 3}, false);
        EXPECT_TRUE(exclusive == 1 || exclusive == 2);
        const int inclusive = WowExtensions::RandomIntValue(Vector2Int{1, 2}, true);
        EXPECT_TRUE(inclusive == 1 || inclusive == 2);
        // The whole numbers between 0.5 and 2.5 are 1 and 2; a draw that rounded outward to 0 or 3
        // would fail.
        const int rounded = WowExtensions::RandomIntValue(Engine::Vector2{0.5f, 2.5f});
        EXPECT_TRUE(rounded == 1 || rounded == 2);
        // The point takes its height from the centre, here 5, and is then tested against a centre
        // at height 0, so the intersection check has to hold across that difference in height.
        const Engine::Vector3 p = WowExtensions::GenerateRandomPosition({1, 5, 1}, 2, 4);
        EXPECT_TRUE(WowExtensions::IsIntersection(p, {1, 0, 1}, 2, 4));
        EXPECT_EQ(p.y, 5.0f);
    }
    // An empty list and a null one both give a value-initialized element, which is 0 for int,
    // instead of failing. A caller can't tell this from a stored 0.
    EXPECT_EQ(WowExtensions::GetRandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(WowExtensions::GetRandomElement(static_cast<const std::vector<int>*>(nullptr)), 0);
    float value = 7;
    // Clamp changes its argument in place, so the result is read back from the variable: 7 is
    // above the upper bound and becomes 5.
    WowExtensions::Clamp(value, 0, 5);
    EXPECT_EQ(value, 5);
    int asked = 0;
    int self = 3;
    // The lambda has a side effect on purpose: the counter shows that the condition runs exactly
    // once even though the action is null, and that the null action is not called.
    WowExtensions::With<int>(self, nullptr, [&] { return ++asked > 0; });
    EXPECT_EQ(asked, 1) << "the condition is asked without an action";
}

class WowExtensionsSceneTest : public EngineTesting::EngineTest {};

// The flag picks the moment of destruction. With false the children stay attached until the frame
// ends, so code later in the same frame still counts them; with true they are gone when the call
// returns.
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
    // No Step follows this call, so an empty parent right after it can only come from immediate
    // destruction.
    WowExtensions::DestroyChildren(parent, true);
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(WowExtensionsSceneTest, DistancesAndTheHorizontalFacing) {
    auto* origin = Engine::GameObject::Create("origin")->GetTransform();
    auto* target = Engine::GameObject::Create("target")->GetTransform();
    target->SetPosition({3, 7, 4});
    // The full distance includes height: 9 + 49 + 16 = 74. The squared form on the next line skips
    // the root, 9 + 0 + 16 = 25, so it must be compared with squared limits.
    EXPECT_FLOAT_EQ(WowExtensions::DistanceTo(origin, target), std::sqrt(74.0f));
    EXPECT_FLOAT_EQ(WowExtensions::SqrDistanceTo(origin, Engine::Vector3{3, 0, 4}), 25.0f);
    // The target at (3, 7, 4) flattens to (3, 0, 4), of length 5, so its direction is (0.6, 0,
    // 0.8). The origin looks along z and the dot product is 0.8.
    EXPECT_FLOAT_EQ(WowExtensions::Dot(origin, target), 0.8f) << "height does not count";
    // A yaw of 90 degrees turns the forward axis from z to x, which picks the 0.6 component of the
    // same direction. The rotation brings rounding error, hence the tolerance.
    origin->SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(WowExtensions::Dot(origin, target), 0.6f, 1e-5f);
    // The flattened offset has length zero and can't be normalized, so the helper has to answer 0
    // instead of dividing by zero.
    target->SetPosition({0, 9, 0});
    EXPECT_EQ(WowExtensions::Dot(origin, target), 0.0f) << "straight above: no horizontal direction";
}

// The look-at helpers turn toward the target, the horizontal ones about the vertical axis only.
TEST_F(WowExtensionsSceneTest, TheLookAtHelpersTurnTowardTheTarget) {
    auto* turret = Engine::GameObject::Create("turret")->GetTransform();
    auto* target = Engine::GameObject::Create("target")->GetTransform();
    turret->SetPosition({1, 0, 1});
    target->SetPosition({4, 5, 1}); // to the right and above
    // Facing is read as the local z axis in world space, evaluated anew on each call, so one
    // lambda serves after every turn.
    auto forward = [&] { return turret->TransformDirection({0, 0, 1}); };
    auto near = [](Engine::Vector3 a, Engine::Vector3 b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
    };

    // The offset is (3, 5, 0). Without its height it points along x, so the turret ends level
    // instead of tilting up at the target.
    WowExtensions::HorizontalLookAt(turret, target);
    EXPECT_TRUE(near(forward(), {1, 0, 0})) << "height does not count";
    // This overload takes a point: from (1, 0, 1) to (1, 3, -6) the flattened offset is (0, 0,
    // -7), straight backwards.
    WowExtensions::HorizontalLookAt(turret, Engine::Vector3{1, 3, -6});
    EXPECT_TRUE(near(forward(), {0, 0, -1}));

    // Soft: a step of frame time x speed of the way; a big enough speed gets there in one frame.
    turret->SetRotation(Engine::Quaternion::Identity());
    // The soft helpers read the frame time, so a frame of known length has to run first: 0.02 x 25
    // = 0.5 of the way, or 45 degrees.
    app->Step(0.02f);
    WowExtensions::HorizontalSoftLookAt(turret, target, 25.0f); // half the way
    EXPECT_NEAR(turret->GetEulerAngles().y, 45.0f, 0.05f);
    // Here 0.02 x 1000 = 20 times the way, so the step has to stop at the target instead of
    // turning past it.
    WowExtensions::HorizontalSoftLookAt(turret, target, 1000.0f);
    EXPECT_TRUE(near(forward(), {1, 0, 0}));

    // The full direction, its roll set back to 0.
    WowExtensions::SoftLookAt(turret, target, 1000.0f);
    // The offset (3, 5, 0) has length sqrt(9 + 25), so this is the unit vector that points up at
    // the target, height included.
    const Engine::Vector3 up = Engine::Vector3{3, 5, 0} / std::sqrt(34.0f);
    EXPECT_TRUE(near(forward(), up)) << forward().x << " " << forward().y << " " << forward().z;
    EXPECT_NEAR(turret->GetLocalEulerAngles().z, 0.0f, 1e-3f);
}

// An agent has reached its destination, or a target, within its stopping distance.
TEST_F(WowExtensionsSceneTest, AnAgentIsThereWithinItsStoppingDistance) {
    auto* agent = Engine::GameObject::Create("agent")->AddComponent<Engine::NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    // The agent starts at the origin, 5 away from its destination. No frame is stepped in this
    // test, so it moves only where SetPosition puts it.
    agent->SetDestination({3, 0, 4});
    EXPECT_FALSE(WowExtensions::IsReached(agent));
    // From z 3.5 to z 4 is exactly 0.5, equal to the stopping distance, so the comparison has to
    // include the limit.
    agent->GetTransform()->SetPosition({3, 0, 3.5f});
    EXPECT_TRUE(WowExtensions::IsReached(agent)) << "at the stopping distance counts";
    // With an explicit target the agent's own destination is ignored: the origin is about 4.6 away
    // and fails, while a point 0.4 above the agent passes.
    EXPECT_FALSE(WowExtensions::IsReached(agent, {0, 0, 0}));
    EXPECT_TRUE(WowExtensions::IsReached(agent, {3, 0.4f, 3.5f}));
    // A null agent counts as not there, so callers need no check of their own.
    EXPECT_FALSE(WowExtensions::IsReached(nullptr));
}

// An effect counts as busy while its object is active. The pool hands out the first inactive one
// it owns and grows only when there is none, so deactivating an effect is what returns it.
TEST_F(WowExtensionsSceneTest, ThePoolMakesANewEffectOnlyWhenAllAreBusy) {
    auto* prefab = Engine::GameObject::Create("dust")->AddComponent<Engine::ParticleSystem>();
    // The prefab is inactive, so the effect being active below shows that the pool switches on
    // what it hands out.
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
    // The freed effect comes back as the same object and the size stays 2, so a caller must not
    // hold on to an effect after it has been deactivated.
    EXPECT_EQ(pool->GetParticle(), first);
    EXPECT_EQ(pool->Size(), 2u);
    // The scene has no main camera, so there is no screen edge to compute and the result falls
    // back to the zero vector.
    EXPECT_EQ(ScreenEdgePosition::GetDownEdgePosition({1, 1, 0}), Engine::Vector3()) << "no camera";
}

// Follows the whole path from the static drop event through the handler and its pool to a placed
// and played effect, then checks that the path is cut once the handler is gone.
TEST_F(WowExtensionsSceneTest, AFallenPlankRaisesDustAtTheBottomEdgeBelowIt) {
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the view height, so with the camera at y 0 the bottom edge
    // lies at y -5.
    camera->SetOrthographicSize(5);

    auto* prefab = Engine::GameObject::Create("dust")->AddComponent<Engine::ParticleSystem>();
    auto* pool = Engine::GameObject::Create("pool")->AddComponent<ParticlesPool>();
    pool->_particlePrefab = prefab;
    auto* handlerObject = Engine::GameObject::Create("dust handler");
    // The handler is built on an inactive object so that its pool is already assigned when
    // activation starts it.
    handlerObject->SetActive(false);
    handlerObject->AddComponent<ParticleHandler>()->_particlesPool = pool;
    handlerObject->SetActive(true);

    auto* plank = Engine::GameObject::Create("plank")->AddComponent<Gameplay::Plank>();
    plank->GetTransform()->SetPosition({1, 2, 0});
    Gameplay::PlankHolder::OnPlankReleasedByDrop.Invoke(plank);

    ASSERT_EQ(pool->Size(), 1u);
    // Effects made by the pool are its children, so the first child is the dust just raised.
    Engine::ParticleSystem* dust =
        pool->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Engine::ParticleSystem>();
    // The dust takes its x from the plank, 1, and its height from the screen edge, not from the
    // plank at y 2: -5 raised by 0.5 is -4.5.
    const Engine::Vector3 at = dust->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, 1.0f, 1e-4f);
    EXPECT_NEAR(at.y, -4.5f, 1e-4f) << "the bottom edge raised by the offset";
    EXPECT_EQ(dust->PlayCount(), 1);

    Engine::Object::Destroy(handlerObject);
    // Destroy takes effect at the end of the frame, so the event may only be raised again after
    // this step.
    app->Step(0.02f);
    Gameplay::PlankHolder::OnPlankReleasedByDrop.Invoke(plank);
    EXPECT_EQ(pool->Size(), 1u) << "a destroyed handler no longer listens";
}

TEST_F(WowExtensionsSceneTest, APersistentObjectSurvivesASceneLoad) {
    // Both scenes build nothing, so whatever is alive after the load was carried over from before
    // it.
    Engine::SceneManager::SetBuildList({{"First", [](Engine::Scene) {}}, {"Second", [](Engine::Scene) {}}});
    app->Start();
    // A Ref compares equal to null once its object is destroyed, which is how the outcome is read
    // at the end; a raw pointer would dangle.
    Engine::Ref<Engine::GameObject> kept = Engine::GameObject::Create("kept");
    kept->AddComponent<PersistentSceneObject>();
    Engine::Ref<Engine::GameObject> dropped = Engine::GameObject::Create("dropped");
    Engine::SceneManager::LoadScene("Second");
    // LoadScene only asks for the change; the frames stepped here carry it out.
    app->Step(0.02f);
    app->Step(0.02f);
    EXPECT_TRUE(kept != nullptr);
    EXPECT_TRUE(dropped == nullptr);
}

TEST_F(WowExtensionsSceneTest, ConsoleCommandsAddResourcesAndNeedExactlyOneLevel) {
    // Called without an amount, the command adds 1000 units; AddMoney called without one adds
    // 10000 coins.
    DebugConsoleCommands::AddResources(Gameplay::ResourceType::Ticket);
    EXPECT_EQ(Gameplay::ResourceHandler::GetResourceCount(Gameplay::ResourceType::Ticket).first, 1000);
    EXPECT_TRUE(logs.Contains("Added 1000 Ticket"));
    DebugConsoleCommands::AddMoney();
    EXPECT_EQ(Gameplay::ResourceHandler::GetResourceCount(Gameplay::ResourceType::Coin).first, 10000);

    // The scene holds no level, so the command only warns and completes nothing.
    DebugConsoleCommands::CompleteLevel();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "The Number of Levels is Not One in Scene !"));
    EXPECT_EQ(DebugConsoleCommands::Commands().size(), 6u);
}

// A live component puts the six forms into the console, which runs them by typed lines.
TEST_F(WowExtensionsSceneTest, TheConsoleRunsTheRegisteredCommandsByTheirTypedLines) {
    EXPECT_TRUE(Externals::DebugConsole::Commands().empty());
    // Adding the component is enough to register the commands; no frame has to run first.
    Engine::GameObject::Create("console")->AddComponent<DebugConsoleCommands>();
    const auto& commands = Externals::DebugConsole::Commands();
    ASSERT_EQ(commands.size(), 6u);
    // Each command is flattened to its name, parameter count and description, so one comparison
    // covers content and order. Two forms share the name add.resource and differ only in their
    // number of parameters.
    std::vector<std::string> listed;
    for (const auto& command : commands)
        listed.push_back(command.name + "/" + std::to_string(command.parameters.size()) + " " +
                         command.description);
    EXPECT_EQ(listed,
              (std::vector<std::string>{"add.resource/2 Add resources", "add.resource/1 Add 10000 resources",
                                        "add.money/1 Add Money", "add.money.10000/0 Add Money 10.000",
                                        "level.complete/0 Complete Level", "level.lose/0 Lose Level"}));
    DebugConsoleCommands::RegisterCommands();
    EXPECT_EQ(Externals::DebugConsole::Commands().size(), 6u) << "again replaces, adds nothing";

    auto count = [](Gameplay::ResourceType type) {
        return Gameplay::ResourceHandler::GetResourceCount(type).first;
    };
    std::string error;
    // The number of arguments picks the form: two give the kind and the amount, one gives the kind
    // alone with the 1000 default. Kinds are matched without regard to case, so star finds Star.
    EXPECT_TRUE(Externals::DebugConsole::Execute("add.resource Ticket 3", error)) << error;
    EXPECT_EQ(count(Gameplay::ResourceType::Ticket), 3);
    EXPECT_TRUE(Externals::DebugConsole::Execute("add.resource star", error)) << error;
    EXPECT_EQ(count(Gameplay::ResourceType::Star), 1000);
    // The two money commands add up: 25 + 10000 = 10025, the total that the refused lines below
    // must leave alone.
    EXPECT_TRUE(Externals::DebugConsole::Execute("add.money 25", error)) << error;
    EXPECT_TRUE(Externals::DebugConsole::Execute("add.money.10000", error)) << error;
    EXPECT_EQ(count(Gameplay::ResourceType::Coin), 10025);
    EXPECT_TRUE(Externals::DebugConsole::Execute("level.lose", error)) << error;
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "The Number of Levels is Not One in Scene !"));

    // A line can fail on its resource name, its number, its argument count or its command name,
    // and each has its own message. A number must use up the whole word, so 5x is refused instead
    // of being read as 5.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"add.resource Gold 3", "not a resource: Gold"},
        {"add.money lots", "not a whole number: lots"},
        {"add.money 5x", "not a whole number: 5x"},
        {"add.money 1 2", "no form of \"add.money\" takes 2 arguments"},
        {"level.win", "unknown command \"level.win\""},
    };
    for (const auto& [line, message] : refused) {
        EXPECT_FALSE(Externals::DebugConsole::Execute(line, error)) << line;
        EXPECT_EQ(error, message) << line;
    }
    EXPECT_EQ(count(Gameplay::ResourceType::Coin), 10025) << "a refused line changes nothing";
}

} // namespace
