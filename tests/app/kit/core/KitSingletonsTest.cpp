/*
 * Tests the singleton bases: scene components, plain objects and plain objects that receive frame
 * callbacks from a shared runner. Probe classes count their initializations in statics and note
 * their callbacks in a list owned by the fixture. Most cases build an Application, read
 * Instance(), step frames or change scenes, and then check which object survived and who was
 * called.
 */
#include "kit/core/KitSingletons.h"

#include <thread>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Scene.h"

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Ref;
using Engine::SceneManager;
using FelsorSDK::Utils::SingletonUpdateRunner;

namespace KitSingletonProbes {

class Made : public FelsorSDK::Utils::SingletonMono<Made> {
public:
    static inline int initialized = 0;

protected:
    void OnInitialize() override { ++initialized; }
};

class Placed : public FelsorSDK::Utils::SingletonMono<Placed> {
public:
    static inline int initialized = 0;

protected:
    void OnInitialize() override { ++initialized; }
};

class Plain : public FelsorSDK::Utils::Singleton<Plain> {
public:
    static inline int initialized = 0;
    static inline Plain* seenInside = nullptr;
    int value = 5;

protected:
    void OnInitialize() override {
        ++initialized;
        // Re-entrant: the instance is already stored.
        seenInside = Instance();
    }
};

// Points at the running test's call list and is null between tests, so a callback that arrives
// outside a test notes nothing.
std::vector<std::string>* g_calls = nullptr;

// Each N is a separate type with its own instance and statics, which lets one test run two update
// singletons side by side. A note reads N, generation, callback: "1.2.Update" is the second object
// made of Ticking<1>.
template <int N> class Ticking : public FelsorSDK::Utils::SingletonWithUpdate<Ticking<N>> {
public:
    static inline int initialized = 0;
    int generation = ++made;
    static inline int made = 0;

protected:
    void OnInitialize() override { ++initialized; }
    void OnUpdate() override { Note("Update"); }
    void OnLateUpdate() override { Note("LateUpdate"); }
    void OnFixedUpdate() override { Note("FixedUpdate"); }

private:
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(std::to_string(N) + "." + std::to_string(generation) + "." + what);
    }
};

} // namespace KitSingletonProbes

namespace {

using namespace KitSingletonProbes;

class KitSingletonsTest : public ::testing::Test {
protected:
    // The probe counters are static and outlive a test, so they start from zero here. Without
    // this, the expected generation numbers and initialization counts would depend on which tests
    // ran before.
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        Made::initialized = Placed::initialized = Plain::initialized = 0;
        Ticking<1>::initialized = Ticking<2>::initialized = 0;
        Ticking<1>::made = Ticking<2>::made = 0;
        g_calls = &calls;
    }
    void TearDown() override {
        g_calls = nullptr;
        Engine::Debug::SetStderrEnabled(true);
    }
    static void Empty(Engine::Scene) {}
    std::vector<std::string> calls;
    Engine::LogCapture logs;
};

TEST_F(KitSingletonsTest, MonoWithNoneInTheScenesIsMadePersistentAndInitializedOnce) {
    Engine::Application app;
    SceneManager::SetBuildList({{"A", Empty}, {"B", Empty}});
    app.Start();
    // The Ref compares equal to null once its object is destroyed, so the check after the scene
    // change shows that this very object survived, not merely that some instance exists.
    Ref<Made> made = Made::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->GetName(), "[Singleton] KitSingletonProbes.Made");
    EXPECT_EQ(Made::initialized, 1);
    EXPECT_EQ(Made::Instance(), made.Get());
    EXPECT_EQ(Made::initialized, 1);
    SceneManager::LoadScene("B");
    app.Step(0.02f);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(Made::Instance(), made.Get());
}

TEST_F(KitSingletonsTest, MonoFoundInASceneIsRefusedAfterThatSceneUnloads) {
    Ref<Placed> placed;
    Engine::Application app;
    SceneManager::SetBuildList(
        {{"A", [&](Engine::Scene) { placed = GameObject::Create("Placed")->AddComponent<Placed>(); }},
         {"B", Empty}});
    app.Start();
    EXPECT_EQ(Placed::Instance(), placed.Get());
    EXPECT_EQ(Placed::initialized, 1);
    // Found, so not made persistent: it dies with its scene.
    SceneManager::LoadScene("B");
    app.Step(0.02f);
    EXPECT_EQ(placed, nullptr);
    // Drops earlier entries, so the two warnings expected below come from the two reads that
    // follow: each refused read logs its own.
    logs.Clear();
    EXPECT_EQ(Placed::Instance(), nullptr);
    EXPECT_EQ(Placed::Instance(), nullptr);
    const std::string warning = "[MonoSingleton] Instance 'KitSingletonProbes.Placed' already destroyed on "
                                "application quit. Won't create again.";
    EXPECT_EQ(logs.Messages(LogLevel::Warning), (std::vector<std::string>{warning, warning}));
    // Shows that the refused reads did not quietly build a replacement.
    EXPECT_EQ(GameObject::FindObjectOfType<Placed>(), nullptr);
    EXPECT_EQ(Placed::initialized, 1);
}

TEST_F(KitSingletonsTest, MonoDestroyOfAnUnregisteredCopyChangesNothing) {
    Engine::Application app;
    app.Start();
    Made* made = Made::Instance();
    // The first object is already registered, so this one is just an extra component. Its
    // destruction must not clear the registered instance or mark the type as destroyed, which
    // would make the next read return null with a warning.
    Made* other = GameObject::Create("Other")->AddComponent<Made>();
    Engine::Object::Destroy(other->GetGameObject());
    app.Step(0.02f);
    EXPECT_EQ(Made::Instance(), made);
    EXPECT_TRUE(logs.Messages(LogLevel::Warning).empty());
}

TEST_F(KitSingletonsTest, PlainSingletonIsMadeOnceAcrossThreadsAndResetForgetsIt) {
    Engine::Application app;
    // Sized before the threads start, so each thread writes to its own slot and the slots do not
    // move. The joins below must come before the slots are read.
    std::vector<Plain*> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = Plain::Instance(); });
    for (auto& thread : threads)
        thread.join();
    for (Plain* p : seen)
        EXPECT_EQ(p, seen.front());
    EXPECT_EQ(Plain::initialized, 1);
    // OnInitialize asked for the instance itself. Getting the same pointer shows that the nested
    // read neither built a second object nor returned null.
    EXPECT_EQ(Plain::seenInside, seen.front());

    Plain* old = seen.front();
    Plain::ResetInstance();
    Plain* next = Plain::Instance();
    // Forgotten, not freed: a pointer read before the reset still reaches a live object.
    EXPECT_NE(next, old);
    EXPECT_EQ(old->value, 5);
    EXPECT_EQ(Plain::initialized, 2);
    EXPECT_EQ(Plain::seenInside, next);
}

TEST_F(KitSingletonsTest, TwoUpdateSingletonsShareOneRunner) {
    Engine::Application app;
    app.Start();
    // Reading the runner does not create it; the first update singleton does, a line further down.
    ASSERT_EQ(SingletonUpdateRunner::Instance(), nullptr);
    Ticking<1>::Instance();
    SingletonUpdateRunner* runner = SingletonUpdateRunner::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->GetGameObject()->GetName(), "[SingletonUpdateRunner]");
    EXPECT_EQ(runner->GetGameObject()->GetHideFlags(), Engine::HideFlags::HideAndDontSave);
    Ticking<2>::Instance();
    EXPECT_EQ(SingletonUpdateRunner::Instance(), runner);
    EXPECT_EQ(GameObject::FindObjectsOfType<SingletonUpdateRunner>().size(), 1u);
    EXPECT_EQ(Ticking<1>::initialized, 1);
    EXPECT_EQ(Ticking<2>::initialized, 1);

    app.Step(0.02f);
    // Callbacks are grouped by phase, not by singleton: both run FixedUpdate before either runs
    // Update. Within a phase they follow the order in which the singletons were first read, 1
    // before 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"1.1.FixedUpdate", "2.1.FixedUpdate", "1.1.Update",
                                               "2.1.Update", "1.1.LateUpdate", "2.1.LateUpdate"}));
}

TEST_F(KitSingletonsTest, UpdateSingletonResetStopsTheOldAndTheNextReadMakesANewOne) {
    Engine::Application app;
    app.Start();
    Ticking<1>::Instance();
    // Generation 1 was already attached to the runner. The empty call list after the step shows
    // that it was detached, and the later list holds generation 2 alone.
    Ticking<1>::ResetInstance();
    app.Step(0.02f);
    EXPECT_TRUE(calls.empty());
    Ticking<1>* next = Ticking<1>::Instance();
    EXPECT_EQ(next->generation, 2);
    EXPECT_EQ(Ticking<1>::initialized, 2);
    app.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"1.2.FixedUpdate", "1.2.Update", "1.2.LateUpdate"}));
}

TEST_F(KitSingletonsTest, ASecondRunnerDestroysItselfAndEventsStayWithTheFirst) {
    Engine::Application app;
    SceneManager::SetBuildList({{"A", Empty}, {"B", Empty}});
    app.Start();
    Ticking<1>::Instance();
    SingletonUpdateRunner* first = SingletonUpdateRunner::Instance();
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<SingletonUpdateRunner>();
    app.Step(0.02f);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(SingletonUpdateRunner::Instance(), first);
    // Kept across scene loads.
    SceneManager::LoadScene("B");
    app.Step(0.02f);
    EXPECT_EQ(SingletonUpdateRunner::Instance(), first);
    // Discards the notes of the two earlier steps. Had the second runner stayed attached, the
    // single step below would note each phase twice.
    calls.clear();
    app.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"1.1.FixedUpdate", "1.1.Update", "1.1.LateUpdate"}));
}

TEST_F(KitSingletonsTest, DontDestroyOnLoadKeepsItsObject) {
    // Both objects are made in scene A and differ just in the component, so the outcome after
    // loading B can be put down to it. The Refs are declared before the scene callback that fills
    // them by reference.
    Ref<GameObject> kept, dropped;
    Engine::Application app;
    SceneManager::SetBuildList({{"A",
                                 [&](Engine::Scene) {
                                     kept = GameObject::Create("Kept");
                                     kept->AddComponent<FelsorSDK::Utils::DontDestroyOnLoad>();
                                     dropped = GameObject::Create("Dropped");
                                 }},
                                {"B", Empty}});
    app.Start();
    SceneManager::LoadScene("B");
    app.Step(0.02f);
    EXPECT_NE(kept, nullptr);
    EXPECT_EQ(dropped, nullptr);
}

} // namespace
