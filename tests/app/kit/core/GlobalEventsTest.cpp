/*
 * Checks the event channels that exist per payload type, and the shared registry that records
 * which of them are in use. Subscribing is what puts a channel in the registry; a call with no
 * subscribers leaves it empty.
 */
#include "kit/core/GlobalEvents.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Scored {
    int points;
};
struct Other {};

class GlobalEventsTest : public ::testing::Test {
protected:
    // The channels and their registry are static, so handlers left by one test would still run in
    // the next.
    void SetUp() override { GlobalEventsMaitenance::Reset(); }
    void TearDown() override { GlobalEventsMaitenance::Reset(); }
};

TEST_F(GlobalEventsTest, CallWithoutSubscribersRegistersNothing) {
    GlobalEvents<Scored>::Call({1});
    EXPECT_TRUE(GlobalEventsMaitenance::globalEvents().empty());
}

TEST_F(GlobalEventsTest, ChannelIsRegisteredOnce) {
    GlobalEvents<Scored>::Handler handler([](Scored) {});
    GlobalEvents<Scored>::Happened += handler;
    GlobalEvents<Scored>::Happened -= handler;
    GlobalEvents<Scored>::Happened += handler;
    EXPECT_EQ(GlobalEventsMaitenance::globalEvents().size(), 1u);
}

TEST_F(GlobalEventsTest, SubscribersRunInOrderOnTheirTypeOnly) {
    std::vector<std::string> calls;
    GlobalEvents<Scored>::Happened +=
        GlobalEvents<Scored>::Handler([&](Scored s) { calls.push_back("first" + std::to_string(s.points)); });
    GlobalEvents<Scored>::Happened += GlobalEvents<Scored>::Handler(
        [&](Scored s) { calls.push_back("second" + std::to_string(s.points)); });
    // This handler must stay silent below, yet its channel counts: three handlers on two payload
    // types give a registry size of 2.
    GlobalEvents<Other>::Happened += GlobalEvents<Other>::Handler([&](Other) { calls.push_back("other"); });
    GlobalEvents<Scored>::Call({4});
    EXPECT_EQ(calls, (std::vector<std::string>{"first4", "second4"}));
    EXPECT_EQ(GlobalEventsMaitenance::globalEvents().size(), 2u);
}

} // namespace
