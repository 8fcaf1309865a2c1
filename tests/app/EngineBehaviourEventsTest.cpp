/*
 * Checks that one scene object, the relay, turns engine callbacks into static events that code
 * outside the scene can subscribe to. Subscribing does not create the relay; CheckInstance or
 * HelperMono does, and events are raised only from then on. The tests record calls as strings and
 * compare the whole sequence, so order counts as well as number. The events and the started flag
 * are static, and a new Application puts them back to their initial state.
 */
#include "kit/core/EngineBehaviourEvents.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "kit/core/HelperMono.h"

using Engine::GameObject;
using FelsorSDK::TessoMeta::EngineBehaviourEvents;

namespace {

class EngineBehaviourEventsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }

    // Shared record of raised events, in the order they arrived.
    std::vector<std::string> calls;

    // The handlers capture this fixture, so the static events must not be raised with them once
    // the test is over.
    void SubscribeAll() {
        EngineBehaviourEvents::OnStartEvent += [this] { calls.push_back("start"); };
        EngineBehaviourEvents::OnUpdateEvent += [this] { calls.push_back("update"); };
        EngineBehaviourEvents::OnFixedUpdateEvent += [this] { calls.push_back("fixed"); };
        EngineBehaviourEvents::OnApplicationFocusEvent +=
            [this](bool focus) { calls.push_back(focus ? "focus:on" : "focus:off"); };
        EngineBehaviourEvents::OnApplicationPauseEvent +=
            [this](bool paused) { calls.push_back(paused ? "pause:on" : "pause:off"); };
        EngineBehaviourEvents::OnApplicationQuitEvent += [this] {
            // The relay is looked up when the event fires, so the recorded text shows whether
            // IsQuitting was already set before the quit handlers ran.
            auto* relay = EngineBehaviourEvents::Instance();
            calls.push_back(relay && relay->IsQuitting ? "quit:quitting" : "quit");
        };
    }
};

TEST_F(EngineBehaviourEventsTest, SubscribingAloneCreatesNothingAndRaisesNothing) {
    Engine::Application app;
    app.Start();
    SubscribeAll();
    app.RunFrames(3, 0.02f);
    // Pausing would be relayed if a relay existed, so it must leave the record empty here.
    app.SetPaused(true);
    EXPECT_EQ(GameObject::FindObjectOfType<EngineBehaviourEvents>(true), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EngineBehaviourEventsTest, RelaysEveryCallbackInFrameOrder) {
    Engine::Application app;
    app.Start();
    SubscribeAll();
    EngineBehaviourEvents::CheckInstance();
    ASSERT_NE(GameObject::FindObjectOfType<EngineBehaviourEvents>(), nullptr);

    // A 0.04 s frame holds two physics steps but one update, giving fixed, fixed, update; start
    // comes before them.
    app.Step(0.04f); // two physics steps
    app.Step(0.02f);
    app.SetFocus(false);
    app.SetPaused(true);
    app.SetPaused(false);
    app.Quit();

    // The closing entry must be quit:quitting, which requires the flag to be set before the event
    // is raised.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "fixed", "fixed", "update", "fixed", "update",
                                               "focus:off", "pause:on", "pause:off", "quit:quitting"}));
}

TEST_F(EngineBehaviourEventsTest, StartHandlerAddedAfterStartIsNeverCalled) {
    Engine::Application app;
    app.Start();
    EXPECT_FALSE(EngineBehaviourEvents::IsStartedAlready());
    EngineBehaviourEvents::CheckInstance();
    // CheckInstance only creates the relay; its start is raised in the first frame after that.
    app.Step(0.02f);
    ASSERT_TRUE(EngineBehaviourEvents::IsStartedAlready());

    int late = 0;
    // The start event is not repeated for late subscribers, so code that may subscribe late has to
    // ask IsStartedAlready first.
    EngineBehaviourEvents::OnStartEvent += [&late] { ++late; };
    app.RunFrames(5, 0.02f);
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(EngineBehaviourEvents::IsStartedAlready());
}

TEST_F(EngineBehaviourEventsTest, NewApplicationResetsEventsAndStartedFlag) {
    {
        // The inner scope destroys this application before the next one is built.
        Engine::Application app;
        app.Start();
        // The unary plus turns the lambda into a plain function pointer.
        EngineBehaviourEvents::OnUpdateEvent += +[] {};
        EngineBehaviourEvents::OnApplicationPauseEvent += +[](bool) {};
        EngineBehaviourEvents::CheckInstance();
        app.Step(0.02f);
        ASSERT_TRUE(EngineBehaviourEvents::IsStartedAlready());
    }
    Engine::Application app;
    // Only the empty handler each event starts with.
    EXPECT_EQ(EngineBehaviourEvents::OnStartEvent.Count(), 1u);
    EXPECT_EQ(EngineBehaviourEvents::OnUpdateEvent.Count(), 1u);
    EXPECT_EQ(EngineBehaviourEvents::OnApplicationPauseEvent.Count(), 1u);
    EXPECT_FALSE(EngineBehaviourEvents::IsStartedAlready());
}

TEST_F(EngineBehaviourEventsTest, HelperMonoBringsUpTheRelay) {
    Engine::Application app;
    app.Start();
    // No CheckInstance call comes first: asking HelperMono for the instance has to create the
    // relay by itself.
    EngineBehaviourEvents* relay = HelperMono::instance();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(HelperMono().sceneObject(), relay->GetGameObject());
    EXPECT_EQ(relay->GetName(), "EngineBehaviourEvents");
}

} // namespace
