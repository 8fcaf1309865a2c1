/*
 * Checks a component singleton that Instance() creates on demand, from a registered template when
 * there is one, and that survives scene loads. A second copy in a scene removes itself before its
 * hook runs. After a destruction Instance() gives null for the rest of that frame, except at game
 * time zero. The tests hold objects through Ref, which compares equal to null once its object is
 * destroyed, and count hook calls in a static that SetUp resets.
 */
#include "kit/core/SingletonMono.h"

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Scene.h"

using Engine::GameObject;
using Engine::Object;
using Engine::Ref;
using Engine::SceneManager;

namespace {

class PersistentProbe : public SingletonMono<PersistentProbe> {
public:
    // Shared by all probes in the process, so a second probe that reached its hook would raise it
    // to 2.
    static inline int awakeSingletonCalls = 0;
    int value = 0;

protected:
    void AwakeSingleton() override { ++awakeSingletonCalls; }
};

class SingletonMonoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        PersistentProbe::awakeSingletonCalls = 0;
    }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
};

void EmptyScene(Engine::Scene) {}

TEST_F(SingletonMonoTest, FirstAccessCreatesObjectAtOriginThatSurvivesSceneLoad) {
    Engine::Application app;
    SceneManager::SetBuildList({{"A", EmptyScene}, {"B", EmptyScene}});
    app.Start();
    // No probe exists yet, so the one returned below must have been created by Instance().
    ASSERT_EQ(GameObject::FindObjectOfType<PersistentProbe>(), nullptr);

    Ref<PersistentProbe> probe = PersistentProbe::Instance();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetName(), "PersistentProbe");
    EXPECT_EQ(probe->GetTransform()->GetPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(probe->GetTransform()->GetLocalScale(), Engine::Vector3(1, 1, 1));
    EXPECT_EQ(PersistentProbe::awakeSingletonCalls, 1);

    SceneManager::LoadScene("B");
    // The scene load takes effect during this step, so the checks on scene "B" have to follow it.
    app.Step(0.02f);
    ASSERT_EQ(SceneManager::GetActiveScene().GetName(), "B");
    EXPECT_NE(probe, nullptr);
    EXPECT_EQ(PersistentProbe::instance(), probe.Get());
    EXPECT_EQ(PersistentProbe::awakeSingletonCalls, 1);
}

TEST_F(SingletonMonoTest, SecondObjectInSceneDestroysItselfBeforeItsHook) {
    // Declared before the application, so these outlive it; the scene callback writes to them by
    // reference.
    Ref<GameObject> first;
    Ref<GameObject> second;
    Engine::Application app;
    SceneManager::SetBuildList({{"A", [&](Engine::Scene) {
                                     first = GameObject::Create("First");
                                     first->AddComponent<PersistentProbe>();
                                     second = GameObject::Create("Second");
                                     second->AddComponent<PersistentProbe>();
                                 }}});
    app.Start();

    EXPECT_EQ(PersistentProbe::awakeSingletonCalls, 1);
    // The duplicate is switched off during its own wake, but the object itself goes away in the
    // next step.
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(PersistentProbe::Instance(), first->GetComponent<PersistentProbe>());
    app.Step(0.02f);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(PersistentProbe::awakeSingletonCalls, 1);
}

TEST_F(SingletonMonoTest, AccessInFrameOfDestructionYieldsNoneUntilNextFrame) {
    Engine::Application app;
    app.Start();
    // Moves game time off zero. The next test shows that a destruction at time zero does not block
    // access, so without this step the null below would not appear.
    app.Step(0.02f);
    Ref<PersistentProbe> original = PersistentProbe::Instance();
    ASSERT_NE(original, nullptr);

    // DestroyImmediate acts within the current frame, so the access that follows falls into the
    // frame of destruction.
    Object::DestroyImmediate(original->GetGameObject());
    EXPECT_EQ(PersistentProbe::Instance(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<PersistentProbe>(), nullptr);

    app.Step(0.02f);
    Ref<PersistentProbe> recreated = PersistentProbe::Instance();
    EXPECT_NE(recreated, nullptr);
    // A Ref follows its object and not the singleton, so it stays null although a new probe
    // exists.
    EXPECT_EQ(original, nullptr);
}

TEST_F(SingletonMonoTest, DestructionAtGameTimeZeroDoesNotBlockSameFrameAccess) {
    Engine::Application app;
    app.Start();
    Ref<PersistentProbe> original = PersistentProbe::Instance();
    Object::DestroyImmediate(original->GetGameObject());

    // No step has run since Start, so game time is still zero and the same-frame block does not
    // apply.
    Ref<PersistentProbe> recreated = PersistentProbe::Instance();
    EXPECT_NE(recreated, nullptr);
    EXPECT_EQ(original, nullptr);
}

TEST_F(SingletonMonoTest, FirstAccessCopiesTypeNamedTemplate) {
    Engine::Application app;
    app.Start();
    // The path is the type name used twice. The value 7 marks the copy, since a probe built
    // without the template would hold 0.
    Engine::Templates::Register("PersistentProbe/PersistentProbe", [](GameObject* root) {
        root->SetName("FromTemplate");
        root->AddComponent<PersistentProbe>()->value = 7;
    });
    PersistentProbe* source = Engine::Templates::Load<PersistentProbe>("PersistentProbe/PersistentProbe");

    PersistentProbe* probe = PersistentProbe::Instance();
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(probe, source);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->GetName(), "FromTemplate(Clone)");
    // The copy is moved to the persistent scene, which is what lets it outlive scene loads.
    EXPECT_EQ(probe->GetGameObject()->GetScene(), SceneManager::PersistentScene());
    // The copy registered itself while waking; the lookup kept that same object.
    EXPECT_EQ(PersistentProbe::awakeSingletonCalls, 1);
    // The template's own probe is not found by this search, so the count is 1 and not 2.
    EXPECT_EQ(GameObject::FindObjectsOfType<PersistentProbe>().size(), 1u);
}

} // namespace
