/*
 * Checks a ReactiveProperty that stores a value and calls its subscribers when Value() sets a
 * different one. Subscribing goes through the IReactiveProperty view, with a flag that asks for an
 * immediate call with the current value. Subscribers are told apart by target object and method,
 * which decides both duplicates and removal. Subscribe must also keep its list whole when two
 * threads use it.
 */
#include "kit/actions/ReactiveProperty.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Debug.h"
#include "kit/variables/ValueTypes.h"

using namespace FelsorSDK::Actions::ReactiveProperty;

namespace {

// Keeps every value received in order, so a test sees a missing, repeated or wrong call alike.
struct Sink {
    void On(int v) { seen.push_back(v); }
    std::vector<int> seen;
};

class ReactivePropertyTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
    // A new capture for each test, so the exact list of warnings holds nothing from other tests.
    Engine::LogCapture log;
};

TEST_F(ReactivePropertyTest, OnlyChangesReachSubscribers) {
    ReactiveProperty<int> property(5);
    IReactiveProperty<int>& view = property;
    Sink a, b;
    view.Subscribe(IReactiveProperty<int>::Subscriber(&a, &Sink::On), false);
    view.Subscribe(IReactiveProperty<int>::Subscriber(&b, &Sink::On), false);
    // Equal to the initial 5, so no one is called.
    property.Value(5);
    EXPECT_TRUE(a.seen.empty());
    property.Value(6);
    EXPECT_EQ(a.seen, std::vector<int>{6});
    EXPECT_EQ(b.seen, std::vector<int>{6});
}

TEST_F(ReactivePropertyTest, TriggerUponSubscription) {
    ReactiveProperty<int> property(6);
    IReactiveProperty<int>& view = property;
    Sink now, later;
    view.Subscribe(IReactiveProperty<int>::Subscriber(&now, &Sink::On), true);
    view.Subscribe(IReactiveProperty<int>::Subscriber(&later, &Sink::On), false);
    // The flag delivers the current 6 at once, without any change of the property.
    EXPECT_EQ(now.seen, std::vector<int>{6});
    EXPECT_TRUE(later.seen.empty());
    view.Subscribe(IReactiveProperty<int>::Subscriber(), true); // a missing subscriber adds nothing
    property.Value(7);
    EXPECT_EQ(later.seen, std::vector<int>{7});
}

TEST_F(ReactivePropertyTest, SameSubscriberTwiceIsRefusedWithAWarning) {
    ReactiveProperty<int> property;
    IReactiveProperty<int>& view = property;
    Sink s;
    view.Subscribe(IReactiveProperty<int>::Subscriber(&s, &Sink::On), false);
    // Refused before the trigger flag is looked at, so this call delivers nothing either.
    view.Subscribe(IReactiveProperty<int>::Subscriber(&s, &Sink::On), true);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{"Can not subscribe same subscriber twice"});
    EXPECT_TRUE(s.seen.empty()) << "the refused subscription is not triggered";
    property.Value(1);
    // One entry shows that the subscriber is held once; a second registration would give {1, 1}.
    EXPECT_EQ(s.seen, std::vector<int>{1});
    // Built anew from the same object and method, and still matches the one subscribed above.
    view.Unsubscribe(IReactiveProperty<int>::Subscriber(&s, &Sink::On));
    property.Value(2);
    EXPECT_EQ(s.seen, std::vector<int>{1});
}

TEST_F(ReactivePropertyTest, MissingTextEqualsMissingText) {
    ReactiveProperty<FelsorSDK::Text> property;
    int calls = 0;
    IReactiveProperty<FelsorSDK::Text>& view = property;
    view.Subscribe(IReactiveProperty<FelsorSDK::Text>::Subscriber([&](FelsorSDK::Text) { ++calls; }), false);
    EXPECT_FALSE(property.Value().has_value());
    property.Value(std::nullopt);
    EXPECT_EQ(calls, 0);
    // A present but empty std::string is not equal to std::nullopt, so this counts as a change.
    property.Value(std::string());
    EXPECT_EQ(calls, 1);
}

TEST_F(ReactivePropertyTest, SubscriptionsFromTwoThreadsAreAllKept) {
    ReactiveProperty<int> property;
    IReactiveProperty<int>& view = property;
    // Sized up front, so the addresses handed to the subscribers stay valid while both threads
    // run.
    std::vector<Sink> sinks(400);
    auto subscribe = [&](size_t from) {
        for (size_t i = from; i < sinks.size(); i += 2)
            view.Subscribe(IReactiveProperty<int>::Subscriber(&sinks[i], &Sink::On), false);
    };
    // This thread takes the odd indices from 1 to 399 and the main thread the even ones from 0 to
    // 398, so no sink is subscribed twice.
    std::thread other(subscribe, 1);
    subscribe(0);
    // Joined before the value changes, so the notification cannot overlap a subscription. A
    // subscription lost between the threads would leave its sink empty.
    other.join();
    property.Value(3);
    for (const auto& sink : sinks)
        EXPECT_EQ(sink.seen, std::vector<int>{3});
}

} // namespace
