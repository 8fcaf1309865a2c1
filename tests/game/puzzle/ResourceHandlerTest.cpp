/*
 * Drives the static ResourceHandler through adds, subtractions, infinity flags, saves, loads and
 * resets, and checks three things: return values, the log of raised events, and the integers left
 * in PlayerPrefs. The fixture's listeners turn each event into a line of text, so one vector
 * comparison checks kinds, amounts and order together. The handler keeps its own copy of counts
 * and flags in memory, which can differ from the stored values until a save or a load. Tests that
 * need a starting count therefore write the preference key before their first call for that kind.
 */
#include "puzzle/resources/ResourceHandler.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "engine/EngineTesting.h"

using namespace Gameplay;
using Engine::PlayerPrefs;

namespace {

// Writes every store event as one line, in the order raised.
class ResourceHandlerTest : public EngineTesting::EngineTest {
protected:
    // One log shared by all listeners, so its order is the order across different events, not just
    // within one. Tests that raise events while preparing clear it before the part they measure.
    std::vector<std::string> events;

    void SetUp() override {
        // The listeners capture this fixture, so they must not outlive it; the last test checks
        // that a restart drops them.
        ResourceHandler::OnValueSet.Add([this](ResourceType t, int c) { Note("set", t, c); });
        // Reads the count while the event is still being raised. That is how a test can tell that
        // "added" comes before the change: the first add of 5 logs count=0, not count=5.
        ResourceHandler::OnValueAdded.Add([this](ResourceType t, int a, Engine::Vector3 p, bool fly) {
            std::ostringstream s;
            s << "added " << ToString(t) << " " << a << " (" << p.x << "," << p.y << "," << p.z << ") "
              << (fly ? "fly" : "nofly") << " count=" << ResourceHandler::GetResourceCount(t).first;
            events.push_back(s.str());
        });
        // Logs the count at the moment of the event as well: taking 3 from 10 gives "subtracted
        // Coin 3 count=10".
        ResourceHandler::OnValueSubtracted.Add([this](ResourceType t, int a) {
            events.push_back("subtracted " + ToString(t) + " " + std::to_string(a) +
                             " count=" + std::to_string(ResourceHandler::GetResourceCount(t).first));
        });
        // Carries the resulting total and not the difference, so taking 3 from 10 logs "changed
        // Coin 7".
        ResourceHandler::OnValueChanged.Add([this](ResourceType t, int c) { Note("changed", t, c); });
        ResourceHandler::OnResourceChanged.Add(
            [this](ResourceType t, int a, int c, std::string op, std::string source) {
                // The amount comes first and the resulting count second: "3 7" means 3 moved and 7
                // are left. The quotes keep an empty source visible in the log.
                events.push_back("resource " + ToString(t) + " " + std::to_string(a) + " " +
                                 std::to_string(c) + " " + op + " '" + source + "'");
            });
        ResourceHandler::OnSetInfinity.Add([this](ResourceType t, bool f) {
            events.push_back("infinity " + ToString(t) + (f ? " on" : " off"));
        });
    }
    void Note(const char* what, ResourceType t, int value) {
        events.push_back(std::string(what) + " " + ToString(t) + " " + std::to_string(value));
    }
};

// The arguments after the amount are the save flag, a position, the fly flag and a source name.
// Position and fly reach the "added" event alone, while the source reaches the final "resource"
// event.
TEST_F(ResourceHandlerTest, AddingRaisesAddedBeforeTheCountMovesThenChangedThenResource) {
    EXPECT_TRUE(ResourceHandler::AddResource(ResourceType::Coin, 5, true, {1, 2, 3}, true, "Win"));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "added Coin 5 (1,2,3) fly count=0",
                          "changed Coin 5",
                          "resource Coin 5 5 add 'Win'",
                      }));
    // The fallback of -1 tells a missing key apart from a stored 0; the other tests read
    // preferences the same way.
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Coin", -1), 5);
}

// The sign picks the operation: adding -3 to 10 logs a subtraction of a positive 3 and leaves 7,
// with the same three-step order as an add. No "added" line may appear.
TEST_F(ResourceHandlerTest, AddingANegativeAmountSubtractsIt) {
    // Written without a load call afterwards: the handler picks the stored count up on first use
    // of the kind.
    PlayerPrefs::SetInt("IntDataValue Coin", 10);
    EXPECT_TRUE(ResourceHandler::AddResource(ResourceType::Coin, -3, true, {}, true, "Shop"));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "subtracted Coin 3 count=10",
                          "changed Coin 7",
                          "resource Coin 3 7 substract 'Shop'",
                      }));
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Coin", -1), 7);
}

// Pins the boundary: 4 out of 3 is refused, while 3 out of 3 is allowed and leaves exactly 0.
TEST_F(ResourceHandlerTest, SubtractingMoreThanTheCountIsRefusedWithoutEvents) {
    PlayerPrefs::SetInt("IntDataValue Ticket", 3);
    EXPECT_FALSE(ResourceHandler::TrySubtractResource(ResourceType::Ticket, 4));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Ticket).first, 3);

    EXPECT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Ticket, 3, true, "UseTicket"));
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Ticket).first, 0);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // logged.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "resource Ticket 3 0 substract 'UseTicket'");
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Ticket", -1), 0);
}

// A direct subtraction rejects a negative amount by throwing, unlike AddResource, which accepts
// one and turns it into a subtraction. The throw must come before any event or change.
TEST_F(ResourceHandlerTest, ANegativeSubtractionThrowsAndChangesNothing) {
    PlayerPrefs::SetInt("IntDataValue Coin", 4);
    try {
        ResourceHandler::TrySubtractResource(ResourceType::Coin, -1);
        // Reached only if the call returned normally; without it a missing exception would go
        // unnoticed.
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Can't subtract negative value");
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Coin).first, 4);
}

// While a kind is infinite, adds report false and subtractions report true, and neither touches
// the count of 2 nor raises an event. Callers can thus spend freely, and the old count survives
// until the flag is cleared.
TEST_F(ResourceHandlerTest, AnInfiniteKindIsNeverSpentNorGrown) {
    PlayerPrefs::SetInt("IntDataValue Health", 2);
    // The last argument saves the flag, which is stored as the integer 1 under its own key, apart
    // from the count.
    ResourceHandler::SetInfinity(ResourceType::Health, true, true);
    EXPECT_EQ(PlayerPrefs::GetInt("BoolDataValue Health", -1), 1);
    // Removes the line logged by SetInfinity, so the later emptiness check speaks for the four
    // calls below alone.
    events.clear();

    EXPECT_FALSE(ResourceHandler::AddResource(ResourceType::Health, 1));
    EXPECT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Health, 1));
    // Had the negative amount been passed on as a subtraction, the result would have been true, as
    // in the call above.
    EXPECT_FALSE(ResourceHandler::AddResource(ResourceType::Health, -1)) << "the infinity test comes first";
    // The same call on a finite kind throws, so the infinity test has to run before the range
    // check.
    EXPECT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Health, -1)) << "no error while infinite";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Health", -1), 2);
    // The pair holds the count first and the infinity flag second.
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Health), std::make_pair(2, true));

    ResourceHandler::SetInfinity(ResourceType::Health, false);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Health), std::make_pair(2, false))
        << "the old count shows again";
}

// With the save flag false, both calls change memory and leave the preferences without a key.
// Loading then reads the defaults back: the flag falls to off and the 2 stars to 0.
TEST_F(ResourceHandlerTest, UnsavedChangesAreReplacedByALoad) {
    ResourceHandler::SetInfinity(ResourceType::Health, true, false);
    // The event is raised even though nothing is saved; saving and announcing are separate.
    EXPECT_EQ(events, (std::vector<std::string>{"infinity Health on"}));
    EXPECT_FALSE(PlayerPrefs::HasKey("BoolDataValue Health"));
    ResourceHandler::AddResource(ResourceType::Star, 2, false);
    EXPECT_FALSE(PlayerPrefs::HasKey("IntDataValue Star"));

    ResourceHandler::LoadAllData();
    EXPECT_FALSE(ResourceHandler::IsInfinity(ResourceType::Health));
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Star).first, 0);
}

// Each of the five kinds raises "set" and then "infinity", ten lines in all. Kinds with nothing
// stored are announced too, with 0 and off, so a listener gets a full picture from one load.
TEST_F(ResourceHandlerTest, LoadAllDataAnnouncesEveryKindInOrder) {
    PlayerPrefs::SetInt("IntDataValue Coin", 12);
    PlayerPrefs::SetInt("BoolDataValue Health", 1);
    PlayerPrefs::SetInt("IntDataValue WeeklyStar", 4);
    ResourceHandler::LoadAllData();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "set Coin 12",
                          "infinity Coin off",
                          "set Health 0",
                          "infinity Health on",
                          "set Ticket 0",
                          "infinity Ticket off",
                          "set Star 0",
                          "infinity Star off",
                          "set WeeklyStar 4",
                          "infinity WeeklyStar off",
                      }));
}

TEST_F(ResourceHandlerTest, SaveDataWritesWhatIsHeldInMemory) {
    // The fixture's listeners read counts, which would create the flag entries.
    ResourceHandler::ResetStatics();
    // Kept in memory by the false flag, so a later key in the preferences can only come from
    // SaveData.
    ResourceHandler::AddResource(ResourceType::Coin, 3, false);
    ResourceHandler::SetInfinity(ResourceType::Ticket, true, false);
    // Naming a kind limits the save to it: the Ticket flag set above must still be missing
    // afterwards.
    ResourceHandler::SaveData(ResourceType::Coin);
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Coin", -1), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("BoolDataValue Ticket"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BoolDataValue Coin")) << "a missing flag entry is not written";

    // Without an argument the save covers the other kinds held in memory, so the Ticket flag is
    // written now.
    ResourceHandler::SaveData();
    EXPECT_EQ(PlayerPrefs::GetInt("BoolDataValue Ticket", -1), 1);
}

TEST_F(ResourceHandlerTest, ResetAllDataKeepsCoinsUnlessTold) {
    // Every kind starts at 5, so a count that was kept cannot be mistaken for one that was reset
    // to 0.
    for (const char* kind : {"Coin", "Health", "Ticket", "Star", "WeeklyStar"})
        PlayerPrefs::SetInt(std::string("IntDataValue ") + kind, 5);
    PlayerPrefs::SetInt("BoolDataValue Health", 1);

    ResourceHandler::ResetAllData();
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Coin", -1), 5);
    // A kept kind is skipped entirely: not even its flag is written, whereas the kinds reset below
    // get an explicit 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("BoolDataValue Coin"));
    for (const char* kind : {"Health", "Ticket", "Star", "WeeklyStar"}) {
        EXPECT_EQ(PlayerPrefs::GetInt(std::string("IntDataValue ") + kind, -1), 0) << kind;
        EXPECT_EQ(PlayerPrefs::GetInt(std::string("BoolDataValue ") + kind, -1), 0) << kind;
    }
    // Guards the two index reads that follow.
    ASSERT_GE(events.size(), 2u);
    // The flag has to go off before the count is taken, because subtracting from an infinite kind
    // changes nothing and Health would keep its 5.
    EXPECT_EQ(events[0], "infinity Health off");
    EXPECT_EQ(events[1], "subtracted Health 5 count=5");

    // An explicit empty list differs from leaving the argument out: the default spares Coin, the
    // empty list spares nothing.
    ResourceHandler::ResetAllData(std::vector<ResourceType>{});
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue Coin", -1), 0) << "an empty list keeps nothing";
}

// Zero is not a shortcut: it returns true, raises the same three events as any add and writes the
// key, even though the count stays 0.
TEST_F(ResourceHandlerTest, AZeroAmountGoesThroughEveryStep) {
    EXPECT_TRUE(ResourceHandler::AddResource(ResourceType::Coin, 0));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(PlayerPrefs::HasKey("IntDataValue Coin"));
}

TEST_F(ResourceHandlerTest, ASubscriberCallingBackSeesTheNewCount) {
    // A value no count here can have, so a listener that was never called fails the check.
    int seen = -1;
    // Calls back into the handler from inside its own event, which works only if the new count is
    // stored before OnValueChanged is raised.
    ResourceHandler::OnValueChanged.Add([&](ResourceType t, int) {
        if (t == ResourceType::Health) seen = ResourceHandler::GetResourceCount(t).first;
    });
    ResourceHandler::AddResource(ResourceType::Health, 2);
    EXPECT_EQ(seen, 2);
}

TEST_F(ResourceHandlerTest, ANewApplicationForgetsSubscribersAndEntries) {
    // Left unsaved, so the 5 exists in memory alone and must vanish with the restart.
    ResourceHandler::AddResource(ResourceType::Coin, 5, false);
    Restart();
    // The first add was logged by the old listeners; clearing it makes the check below speak for
    // the second add only.
    events.clear();
    EXPECT_TRUE(ResourceHandler::AddResource(ResourceType::Coin, 1));
    EXPECT_TRUE(events.empty()) << "the old subscribers are gone";
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Coin).first, 1) << "the old entry is gone";
}

} // namespace
