/*
 * Exercises dependency containers at project and scene scope, and the injection of a freshly
 * instantiated hierarchy. Consumer takes its services through InjectFrom and notes in Awake
 * whether they were already there, which lets a test tell the order of the two. The remaining
 * tests cover a type without a binding and a scene change.
 */
#include "EngineTesting.h"

namespace {

using namespace Engine;
using EngineTesting::EngineTest;

struct Pause {
    int calls = 0;
};
struct Durations {
    float seconds = 0;
};

// Records what it was given and what it saw when it woke.
class Consumer : public Behaviour, public IInjectable {
public:
    void InjectFrom(DiContainer& container) override {
        Construct(container.Resolve<Pause>(), container.Resolve<Durations>());
    }
    void Construct(std::shared_ptr<Pause> pause, std::shared_ptr<Durations> durations) {
        _pause = std::move(pause);
        _durations = std::move(durations);
    }
    std::shared_ptr<Pause> _pause;
    std::shared_ptr<Durations> _durations;
    bool hadPauseAtAwake = false;

protected:
    // Awake does not run again, so an injection that came later would leave this false.
    void Awake() override { hadPauseAtAwake = _pause != nullptr; }
};

class InjectionTest : public EngineTest {};

TEST_F(InjectionTest, SceneScopeFallsBackToProjectAndInjectsBeforeAwake) {
    app->Start();
    auto pause = std::make_shared<Pause>();
    // Pause is bound at project level and Durations at scene level. Consumer resolves both from
    // the one container it is handed, so finding Pause takes the fallback.
    DiContainer::Project().BindInstance(pause);
    int made = 0;
    DiContainer::Current().BindLazy<Durations>([&made](DiContainer&) {
        ++made;
        return std::make_shared<Durations>(Durations{42});
    });

    // A consumer on the root and another on a child show that injection reaches down the
    // hierarchy. Both resolve Durations, yet the factory may run once at most for the final check
    // on made.
    Templates::Register("Consumer", [](GameObject* root) {
        root->AddComponent<Consumer>();
        GameObject* child = GameObject::Create("child");
        child->GetTransform()->SetParent(root->GetTransform());
        child->AddComponent<Consumer>();
    });
    GameObject* copy = DiContainer::Current().InstantiateAndInject(Templates::Get("Consumer"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    auto consumers = copy->GetComponentsInChildren<Consumer>();
    ASSERT_EQ(consumers.size(), 2u);
    for (auto* c : consumers) {
        EXPECT_EQ(c->_pause, pause);
        ASSERT_NE(c->_durations, nullptr);
        EXPECT_EQ(c->_durations->seconds, 42);
        EXPECT_TRUE(c->hadPauseAtAwake);
    }
    EXPECT_EQ(made, 1) << "a lazy binding is made once per container";
}

TEST_F(InjectionTest, MissingBindingLogsAndResolvesNull) {
    app->Start();
    // A missing binding yields null instead of throwing, and the error names the type.
    EXPECT_EQ(DiContainer::Project().Resolve<Durations>(), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Durations"));
}

TEST_F(InjectionTest, SceneContainerGoesWithItsScene) {
    SceneManager::SetBuildList({{"A", nullptr}, {"B", nullptr}});
    app->Start();
    // This goes into the container that is current before the load. Once the step has made B
    // active, Current() no longer has the binding.
    DiContainer::Current().BindInstance(std::make_shared<Durations>(Durations{1}));
    EXPECT_TRUE(DiContainer::Current().HasBinding<Durations>());
    SceneManager::LoadScene("B");
    app->Step(0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "B");
    EXPECT_FALSE(DiContainer::Current().HasBinding<Durations>());
}

} // namespace
