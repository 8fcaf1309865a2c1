/*
 * Exercises a multicast event whose handlers are added with +=, run by calling the event, and
 * removed by comparing delegates. The free functions and the Listener methods append a tag plus
 * the raised value to the shared log g_calls, so an expected vector shows which handlers ran, in
 * what order and with what argument. The comparison table settles which delegates count as the
 * same handler, and the removal tests depend on exactly that rule.
 */
#include "Engine/Event.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Engine::Delegate;
using Engine::Event;

namespace {

std::vector<std::string> g_calls;

void Free(int value) {
    g_calls.push_back("free" + std::to_string(value));
}
void OtherFree(int value) {
    g_calls.push_back("other" + std::to_string(value));
}

struct Listener {
    std::string name;
    void OnValue(int value) { g_calls.push_back(name + std::to_string(value)); }
    void OnOther(int value) { g_calls.push_back(name + "-other" + std::to_string(value)); }
};

class EventTest : public ::testing::Test {
protected:
    // The log is a global that outlives the fixture object, so without this clear a test would
    // also see the entries of the test before it.
    void SetUp() override { g_calls.clear(); }
    using Handler = Event<int>::Handler;
    Event<int> event;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderWithDuplicates) {
    Listener a{"a"};
    event += Free;
    event += Handler(&a, &Listener::OnValue);
    event += Free;
    EXPECT_EQ(event.Count(), 3u);
    event(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"free1", "a1", "free1"}));
}

TEST_F(EventTest, RemoveTakesTheLastOccurrence) {
    Listener a{"a"};
    event += Free;
    event += Handler(&a, &Listener::OnValue);
    event += Free;
    event += Handler(&a, &Listener::OnValue);
    EXPECT_TRUE(event.Remove(Free));
    // The delegate is built anew here, yet it matches the subscribed one because object and method
    // are the same. Each of the two removals takes a single entry: four subscriptions become one
    // Free followed by one a.
    event -= Handler(&a, &Listener::OnValue);
    event(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"free2", "a2"}));
    // Removing a handler that was never subscribed reports false and leaves the count at 2.
    EXPECT_FALSE(event.Remove(OtherFree));
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(EventTest, DelegatesCompareByWhatTheyCall) {
    Listener a{"a"}, b{"b"};
    struct Case {
        const char* what;
        Handler left, right;
        bool equal;
    };
    Handler lambda([](int) {});
    // The table compares delegates and never calls them, so this variable just gives the lambdas
    // something to capture.
    int captured = 0;
    Handler capturing([&captured](int v) { captured = v; });
    // Without captures the lambda converts to a plain function pointer, so two delegates built
    // from it hold the same pointer and are equal. The capturing one below has no such conversion,
    // and two delegates built from it differ.
    auto body = [](int) {};
    auto counting = [&captured](int) { ++captured; };
    // Two delegates keyed on &a are equal although their lambdas differ, because the key alone
    // decides. A keyed delegate still differs from a member delegate on the same object.
    const std::vector<Case> cases = {
        {"same free function", Handler(Free), Handler(&Free), true},
        {"other free function", Handler(Free), Handler(OtherFree), false},
        {"same object and method", Handler(&a, &Listener::OnValue), Handler(&a, &Listener::OnValue), true},
        {"other object", Handler(&a, &Listener::OnValue), Handler(&b, &Listener::OnValue), false},
        {"other method", Handler(&a, &Listener::OnValue), Handler(&a, &Listener::OnOther), false},
        {"a lambda and its copy", lambda, Handler(lambda), true},
        {"a capturing lambda and its copy", capturing, Handler(capturing), true},
        {"a captureless lambda, by the function it converts to", Handler(body), Handler(body), true},
        {"two delegates made from one capturing lambda", Handler(counting), Handler(counting), false},
        {"two different capturing lambdas", Handler([&captured](int) { ++captured; }),
         Handler([&captured](int) { --captured; }), false},
        {"same key", Handler(&a, [](int) {}), Handler(&a, [](int) { g_calls.push_back("x"); }), true},
        {"key and member of the same object", Handler(&a, [](int) {}), Handler(&a, &Listener::OnValue),
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST_F(EventTest, CapturingLambdasAreRemovedOnlyByTheirOwnCopies) {
    int tag = 7;
    auto body = [tag](int v) { g_calls.push_back("lambda" + std::to_string(v + tag)); };
    // The delegate is kept in a variable because a later Handler(body) would be a different
    // handler, as the unchanged count of 2 shows.
    Handler subscribed(body);
    event += subscribed;
    event += [](int v) { g_calls.push_back("direct" + std::to_string(v)); };
    event -= Handler(body);
    EXPECT_EQ(event.Count(), 2u);
    event -= subscribed;
    // Had the lambda survived, its tag of 7 would add "lambda10" ahead of "direct3".
    event(3);
    EXPECT_EQ(g_calls, std::vector<std::string>{"direct3"});
}

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Listener late{"late"}, removed{"removed"};
    Handler removedHandler(&removed, &Listener::OnValue);
    // The lambda captures by reference, so the locals must outlive both raises. The test on v
    // confines the edits to the first raise, which still calls the removed handler and does not
    // yet call the late one.
    event += [&](int v) {
        g_calls.push_back("first" + std::to_string(v));
        if (v == 1) {
            event += Handler(&late, &Listener::OnValue);
            event -= removedHandler;
        }
    };
    event += removedHandler;
    event(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first1", "removed1"}));
    g_calls.clear();
    event(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first2", "late2"}));
}

TEST_F(EventTest, AnExceptionEndsTheRaiseAndReachesTheCaller) {
    event += Free;
    event += [](int) { throw std::runtime_error("handler failed"); };
    event += OtherFree;
    EXPECT_THROW(event(4), std::runtime_error);
    // OtherFree comes after the throwing handler and is never reached.
    EXPECT_EQ(g_calls, std::vector<std::string>{"free4"});
    // The list is intact for the next raise.
    EXPECT_EQ(event.Count(), 3u);
}

TEST_F(EventTest, CopiesAndClearAreIndependent) {
    event += Free;
    Event<int> copy = event;
    event.Clear();
    EXPECT_TRUE(event.Empty());
    copy(5);
    event(6);
    EXPECT_EQ(g_calls, std::vector<std::string>{"free5"});

    // Adding to or removing from one never shows in the other.
    event += Free;
    // Here event holds one Free again, and second starts with that one. Afterwards event has 2,
    // second has 0, and copy keeps the 1 it took before the Clear.
    Event<int> second = event;
    event += Free;
    second -= Free;
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_EQ(second.Count(), 0u);
    EXPECT_EQ(copy.Count(), 1u);
}

} // namespace
