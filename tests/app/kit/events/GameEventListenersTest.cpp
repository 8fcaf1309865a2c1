/*
 * Exercises the components that connect scene objects to event assets: listeners that run a
 * response when their event is raised, and triggers that raise one. The fixture starts an
 * application, and Make builds each listener on an inactive object so that its event is in place
 * before it is first enabled. Responses append to the fixture's call list, which the tests compare
 * after raising events, toggling components or swapping the asset.
 */
#include "kit/events/GameEventListeners.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "kit/variables/Variables.h"

using namespace FelsorSDK;
using namespace FelsorSDK::Events::Game_Events;
using namespace FelsorSDK::Events::Listeners;
using Engine::GameObject;

namespace {

using Calls = std::vector<std::string>;

class GameEventListenersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        app.Start();
    }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }

    // A listener as the scene stores it: its fields set before it first wakes.
    template <class L, class E> L* Make(const std::shared_ptr<E>& event, const std::string& name) {
        auto* object = GameObject::Create(name);
        // Enabling is what registers a listener with its event. The object stays inactive until
        // both fields are set; otherwise the component would be enabled with no event to register
        // with.
        object->SetActive(false);
        auto* listener = object->AddComponent<L>();
        listener->_event = event;
        listener->_response.AddPersistentListener(Recorder<L>(name));
        object->SetActive(true);
        return listener;
    }
    template <class L> auto Recorder(const std::string& name) {
        // The response of an untyped listener takes no argument while the typed one takes an
        // int32_t, so the two branches return different function types, which only if constexpr
        // allows.
        if constexpr (std::is_same_v<L, GameEventListener>)
            return std::function<void()>([this, name] { calls.push_back(name); });
        else
            return std::function<void(int32_t)>(
                [this, name](int32_t v) { calls.push_back(name + std::to_string(v)); });
    }

    Engine::Application app;
    Calls calls;
};

TEST_F(GameEventListenersTest, TypedListenerRunsBeforeTheUntypedOne) {
    auto event = std::make_shared<IntGameEvent>();
    Make<GameEventListener>(event, "untyped");
    Make<IntGameEventListener>(event, "typed");
    event->Raise(5);
    EXPECT_EQ(calls, (Calls{"typed5", "untyped"}));
}

TEST_F(GameEventListenersTest, RegisteredExactlyWhileEnabled) {
    auto event = std::make_shared<GameEvent>();
    auto* listener = Make<GameEventListener>(event, "L");
    listener->SetEnabled(false);
    event->Raise();
    EXPECT_TRUE(calls.empty());
    listener->SetEnabled(true);
    listener->GetGameObject()->SetActive(false);
    // Switching the object off and on registers the listener again. A single L after the raise
    // shows that it was not registered twice.
    listener->GetGameObject()->SetActive(true);
    event->Raise();
    EXPECT_EQ(calls, (Calls{"L"}));

    // Without an event asset nothing happens at enabling, disabling or destruction.
    auto* empty = Make<GameEventListener>(std::shared_ptr<GameEvent>(), "none");
    empty->SetEnabled(false);
    Engine::Object::DestroyImmediate(empty->GetGameObject());
}

TEST_F(GameEventListenersTest, HearsAVariableAtEveryChange) {
    auto variable = std::make_shared<Variables::IntVariable>();
    // The variable is made directly and not loaded as an asset, so the test calls OnEnable itself.
    variable->OnEnable();
    Make<GameEventListener>(variable, "L");
    variable->Value(1);
    variable->Value(1);
    variable->Value(2);
    // Three writes give two calls: the second write of 1 is not a change.
    EXPECT_EQ(calls, (Calls{"L", "L"}));
}

TEST_F(GameEventListenersTest, PreviouslyRegisteredEventIsLeftAtTheNextEnabling) {
    auto former = std::make_shared<GameEvent>();
    auto next = std::make_shared<GameEvent>();
    auto* listener = Make<GameEventListener>(former, "L");
    // The editor swaps the asset while the component is enabled.
    listener->_event = next;
    former->Raise();
    EXPECT_EQ(calls, (Calls{"L"})) << "still registered with the former asset";
    listener->SetEnabled(false); // removed from the new asset only
    former->Raise();
    // Disabling took the listener off next, where it had never been registered, so former still
    // reaches it and the count goes from 1 to 2.
    EXPECT_EQ(calls.size(), 2u);
    listener->SetEnabled(true);
    calls.clear();
    former->Raise();
    next->Raise();
    // Both events were raised but only one call arrived: enabling dropped the registration with
    // former and made one with next.
    EXPECT_EQ(calls, (Calls{"L"}));
}

TEST_F(GameEventListenersTest, BoolTriggerRaisesTypedThenUntyped) {
    auto event = std::make_shared<BoolGameEvent>();
    event->AddListener(GameEvent::Callback([&] { calls.push_back("untyped"); }));
    event->AddListener(BoolGameEvent::TypedCallback([&](bool v) { calls.push_back(v ? "true" : "false"); }));
    auto* trigger = GameObject::Create("T")->AddComponent<BoolGameEventTrigger>();
    trigger->ev = event;
    trigger->RaiseFalse();
    EXPECT_EQ(calls, (Calls{"false", "untyped"}));

    Engine::LogCapture log;
    // A trigger with no event assigned logs an error and returns instead of throwing.
    GameObject::Create("U")->AddComponent<GameEventTrigger>()->Raise();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no event asset"));
}

} // namespace
