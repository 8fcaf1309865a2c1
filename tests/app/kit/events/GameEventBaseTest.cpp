/*
 * Pins down the order in which an event calls its receivers and what happens when receivers change
 * the event while it is being raised. Probe objects and lambdas append their names to a shared
 * list of strings, and each test compares that list with the exact sequence expected. Listener
 * objects run before callbacks, each group from the last registered to the first, and a typed
 * event puts its typed receivers ahead of the untyped ones within each group. The later tests add,
 * remove, nest and throw from inside a raise.
 */
#include "kit/events/GameEventBase.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/events/TypedGameEvents.h"

using namespace FelsorSDK::Events::Game_Events;
using FelsorSDK::Events::Listeners::IGameEventListener;
using FelsorSDK::Utils::StackTraceEntry;

namespace {

using Calls = std::vector<std::string>;

// Records its name before running the optional action, so a call shows in the list even when the
// action throws or raises the event again. The list is held by reference and must outlive the
// probe.
struct Probe : IGameEventListener<> {
    Probe(Calls& c, std::string n, std::function<void()> then = nullptr)
        : calls(c), name(std::move(n)), then(std::move(then)) {}
    void OnEventRaised() override {
        calls.push_back(name);
        if (then) then();
    }
    Calls& calls;
    std::string name;
    std::function<void()> then;
};

struct IntProbe : IGameEventListener<int32_t> {
    IntProbe(Calls& c, std::string n) : calls(c), name(std::move(n)) {}
    void OnEventRaised(int32_t value) override { calls.push_back(name + std::to_string(value)); }
    Calls& calls;
    std::string name;
};

TEST(GameEventBaseTest, ListenersThenCallbacksEachLastRegisteredFirst) {
    GameEvent event;
    event.Raise(); // nobody registered: nothing happens
    Calls calls;
    Probe a(calls, "A"), b(calls, "B");
    event.AddListener(GameEvent::Callback([&] { calls.push_back("C"); }));
    event.AddListener(&a);
    event.AddListener(GameEvent::Callback([&] { calls.push_back("D"); }));
    event.AddListener(&b);
    event.Raise();
    // Registration order was C, A, D, B. The two listener objects still come first, and only
    // within a group does the later registration win.
    EXPECT_EQ(calls, (Calls{"B", "A", "D", "C"}));
}

TEST(GameEventBaseTest, TypedRaiseCallsTypedThenUntypedReceivers) {
    IntGameEvent event;
    Calls calls;
    IntProbe p(calls, "P");
    Probe q(calls, "Q");
    event.AddListener(GameEvent::Callback([&] { calls.push_back("S"); }));
    event.AddListener(
        IntGameEvent::TypedCallback([&](int32_t v) { calls.push_back("R" + std::to_string(v)); }));
    event.AddListener(&q);
    event.AddListener(&p);
    event.Raise(7);
    EXPECT_EQ(calls, (Calls{"P7", "Q", "R7", "S"}));
    calls.clear();
    // A raise without a value reaches only the untyped receivers, since there is nothing to hand
    // to P and R.
    event.Raise();
    EXPECT_EQ(calls, (Calls{"Q", "S"}));

    // RemoveAll leaves the typed receivers.
    calls.clear();
    event.RemoveAll();
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"P2", "R2"}));
}

TEST(GameEventBaseTest, EachReceiverIsHeldOnce) {
    GameEvent event;
    Calls calls;
    Probe a(calls, "A");
    Probe never(calls, "never");
    struct Owner {
        void On() { calls->push_back("m"); }
        Calls* calls;
    } owner{&calls};
    event.AddListener(&a);
    event.AddListener(&a);
    // A callback made afresh from the same method and object is the same callback.
    event.AddListener(GameEvent::Callback(&owner, &Owner::On));
    event.AddListener(GameEvent::Callback(&owner, &Owner::On));
    // Removing a listener that was never added does nothing; A and the method callback stay
    // registered.
    event.RemoveListener(&never);
    event.Raise();
    EXPECT_EQ(calls, (Calls{"A", "m"}));
    calls.clear();
    event.RemoveListener(&a);
    event.RemoveListener(GameEvent::Callback(&owner, &Owner::On));
    event.Raise();
    EXPECT_TRUE(calls.empty());
}

TEST(GameEventBaseTest, RemovalDuringARaiseKeepsTheWalk) {
    GameEvent event;
    Calls calls;
    Probe a(calls, "A"), c(calls, "C");
    Probe b(calls, "B");
    // Set after construction because the action refers to the probe itself. When B leaves the list
    // A, B, C during the backward walk, only C moves down, and C has already been called, so A is
    // still reached.
    b.then = [&] { event.RemoveListener(&b); };
    event.AddListener(&a);
    event.AddListener(&b);
    event.AddListener(&c);
    event.Raise();
    EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (Calls{"C", "A"}));
}

TEST(GameEventBaseTest, RemovingEarlierReceiversDuringARaiseNeverReadsPastTheEnd) {
    GameEvent event;
    Calls calls;
    Probe a(calls, "A"), b(calls, "B");
    Probe c(calls, "C", [&] { event.RemoveAll(); });
    event.AddListener(&a);
    event.AddListener(&b);
    event.AddListener(&c);
    event.AddListener(GameEvent::Callback([&] { calls.push_back("cb"); }));
    event.Raise();
    // C runs first and empties the event, so B, A and even the callback, whose group comes after
    // the listeners, are not called.
    EXPECT_EQ(calls, (Calls{"C"}));
}

TEST(GameEventBaseTest, ACallbackAddedDuringARaiseWaitsForTheNext) {
    GameEvent event;
    Calls calls;
    GameEvent::Callback late([&] { calls.push_back("late"); });
    event.AddListener(GameEvent::Callback([&] {
        calls.push_back("first");
        event.AddListener(late);
    }));
    event.Raise();
    EXPECT_EQ(calls, (Calls{"first"}));
    calls.clear();
    event.Raise();
    // The second raise meets late first, as the newest entry. Then first adds late again, which
    // changes nothing because a callback is held once.
    EXPECT_EQ(calls, (Calls{"late", "first"}));

    // The same for a typed callback added by a typed one.
    IntGameEvent typed;
    Calls typedCalls;
    IntGameEvent::TypedCallback typedLate(
        [&](int32_t v) { typedCalls.push_back("late" + std::to_string(v)); });
    typed.AddListener(IntGameEvent::TypedCallback([&](int32_t v) {
        typedCalls.push_back("first" + std::to_string(v));
        typed.AddListener(typedLate);
    }));
    typed.Raise(1);
    EXPECT_EQ(typedCalls, (Calls{"first1"}));
}

TEST(GameEventBaseTest, NestedRaiseAndThrowingReceiver) {
    GameEvent event;
    Calls calls;
    int depth = 0;
    Probe a(calls, "A");
    Probe b(calls, "B", [&] {
        // The counter lets only the first call raise again, which ends the recursion. The outer
        // raise calls B, the inner one runs B and A, and the outer one then goes on to A: B, B, A,
        // A.
        if (depth++ == 0) event.Raise();
    });
    event.AddListener(&a);
    event.AddListener(&b);
    event.Raise();
    EXPECT_EQ(calls, (Calls{"B", "B", "A", "A"}));

    calls.clear();
    Probe thrower(calls, "T", [] { throw std::runtime_error("boom"); });
    // Added last, the thrower runs first, so B and A are the receivers that get skipped.
    event.AddListener(&thrower);
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"T"})) << "the receivers after the failure are skipped";
}

TEST(GameEventBaseTest, StackTracesStayEmptyAndEntriesRead) {
    IntGameEvent event;
    event.Raise(3);
    event.Raise();
    event.AddStackTrace();
    EXPECT_TRUE(event.StackTraces().empty());
    EXPECT_EQ(event.ToString(), "GameEventBase<int>");

    StackTraceEntry withValue("T", std::any(7), "7");
    StackTraceEntry without("T");
    // Outside a running application the frame is 0.
    EXPECT_EQ(withValue.ToString(), "0   [7] T");
    EXPECT_EQ(without.ToString(), "0 T");
    // Whether the value prints as null depends on the empty std::any, not on the text given beside
    // it: x is ignored here.
    EXPECT_EQ(StackTraceEntry("T", std::any(), "x").ToString(), "0   [null] T");
    EXPECT_TRUE(withValue.Equals(&withValue));
    EXPECT_FALSE(withValue.Equals(nullptr));
    EXPECT_EQ(withValue.GetHashCode(), withValue.GetHashCode());
}

} // namespace
