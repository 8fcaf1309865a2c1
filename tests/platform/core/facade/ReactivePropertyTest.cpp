/*
 * Checks when a ReactiveProperty calls its subscribers: after a real change of value, at once on
 * subscribing if asked, and not on construction. Watcher appends short texts such as "a=5/5" to a
 * list, so a single comparison covers the order, the count and the value passed. It builds its
 * handler anew for subscribing and unsubscribing, which ties removal to equality of object and
 * method rather than to a kept copy.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/facade/ReactiveProperty.h"
#include "engine/EngineTesting.h"

namespace {

using TessorinSDK::IReactiveProperty;
using TessorinSDK::ReactiveProperty;

// A subscriber with identity: the same member function on the same object.
struct Watcher {
    std::string name;
    std::vector<std::string>* seen;
    const ReactiveProperty<int>* property = nullptr;
    void OnChanged(int value) {
        // The property already holds the value it reports.
        seen->push_back(name + "=" + std::to_string(value) +
                        (property ? "/" + std::to_string(property->Value()) : ""));
    }
    // Each call makes a new subscriber holding a plain pointer to this watcher, so the watcher
    // must still exist whenever the property notifies.
    IReactiveProperty<int>::Subscriber Handler() { return {this, &Watcher::OnChanged}; }
};

class ReactivePropertyTest : public EngineTesting::EngineTest {
protected:
    std::vector<std::string> seen;
};

TEST_F(ReactivePropertyTest, NotifiesEverySubscriberInOrderOnlyOnARealChange) {
    ReactiveProperty<int> property;
    Watcher a{"a", &seen, &property}, b{"b", &seen, &property};
    IReactiveProperty<int>& reactive = property;
    reactive.Subscribe(a.Handler(), false);
    reactive.Subscribe(b.Handler(), false);

    property.SetValue(5);
    property.SetValue(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"a=5/5", "b=5/5"}));
    EXPECT_EQ(reactive.Value(), 5);

    reactive.Unsubscribe(a.Handler());
    reactive.Unsubscribe(a.Handler()); // absent: ignored
    property.SetValue(6);
    EXPECT_EQ(seen, (std::vector<std::string>{"a=5/5", "b=5/5", "b=6/6"}));
}

TEST_F(ReactivePropertyTest, FloatEqualityIsExact) {
    ReactiveProperty<float> property(1.0f);
    int calls = 0;
    IReactiveProperty<float>::Subscriber count([&calls](float) { ++calls; });
    property.Subscribe(count, false);
    property.SetValue(1.0f);
    EXPECT_EQ(calls, 0);
    // This literal rounds to the next float above 1.0f, about 0.00000012 away, so a comparison
    // with a tolerance would miss the change.
    property.SetValue(1.0000001f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ReactivePropertyTest, SubscribingCallsAtOnceOnlyWhenAsked) {
    struct Case {
        bool trigger;
        std::vector<std::string> afterSubscribe;
    };
    for (const Case& c : {Case{true, {"a=7"}}, Case{false, {}}}) {
        seen.clear();
        ReactiveProperty<int> property(7);
        // With no property set, OnChanged leaves out the part after the slash and writes "a=7",
        // not "a=7/7".
        Watcher a{"a", &seen};
        property.Subscribe(a.Handler(), c.trigger);
        EXPECT_EQ(seen, c.afterSubscribe) << "trigger " << c.trigger;
        property.SetValue(8);
        EXPECT_EQ(seen.back(), "a=8") << "trigger " << c.trigger;
    }
}

TEST_F(ReactivePropertyTest, TheSameSubscriberTwiceIsRefusedWithAWarning) {
    ReactiveProperty<int> property;
    Watcher a{"a", &seen};
    property.Subscribe(a.Handler(), false);
    property.Subscribe(a.Handler(), true); // refused, so not called either
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{"Can not subscribe same subscriber twice"});
    EXPECT_EQ(property.OnValueChanged.Count(), 1u);

    property.SetValue(1);
    EXPECT_EQ(seen, std::vector<std::string>{"a=1"});
    property.Unsubscribe(a.Handler());
    property.SetValue(2);
    EXPECT_EQ(seen, std::vector<std::string>{"a=1"});

    // The event itself takes duplicates.
    property.OnValueChanged += a.Handler();
    // Two entries now stand for the same handler, so the one change to 3 is recorded twice.
    property.OnValueChanged += a.Handler();
    property.SetValue(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "a=3", "a=3"}));
}

TEST_F(ReactivePropertyTest, ConstructionNeverNotifiesAndNullSubscribersAreHarmless) {
    ReactiveProperty<std::string> empty;
    ReactiveProperty<std::string> named("coins");
    EXPECT_EQ(empty.Value(), "");
    EXPECT_EQ(named.Value(), "coins");

    std::vector<std::string> values;
    IReactiveProperty<std::string>::Subscriber record([&values](std::string v) { values.push_back(v); });
    named.Subscribe(record, false);
    // The trigger is on, so this covers the immediate call as well; the later change to "cash"
    // also has to pass the empty subscriber by.
    named.Subscribe(IReactiveProperty<std::string>::Subscriber(), true);
    named.SetValue("coins");
    EXPECT_TRUE(values.empty());
    named.SetValue("cash");
    EXPECT_EQ(values, std::vector<std::string>{"cash"});
}

} // namespace
