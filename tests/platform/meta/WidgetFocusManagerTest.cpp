/*
 * Drives a focus manager through registration, rules, triggers and the passing of frames, and
 * checks which item ends up focused and when. The fixture subscribes to both of the manager's
 * events and records them, so a test compares recorded focus indices, the list of active states
 * and captured log lines. A typical test registers types and adds rules, triggers one or more of
 * them, steps the application, then reads the results. The step matters because a trigger changes
 * the state list at once while the focus is chosen later, in the frame's late pass. Durations are
 * multiples of 1/8 s, so expiry can be pinned to an exact frame.
 */
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "meta/widget/WidgetFocusManager.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;
using Trigger = WidgetTriggerType;

// These indices are what the manager reports as focus, so the expected focus lists below are
// written with them.
constexpr int kBalance = 0;
constexpr int kBooster = 1;
constexpr int kCashout = 2;

// A manager set up as the coin widget sets it up: three items (balance, booster, cash-out) and
// the six rules, on a headless application whose frames are 1/8 s of real time.
class WidgetFocusManagerTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    // Subscribes before any type is registered, so the recorders see each event from the first
    // trigger on. Both callbacks capture the fixture itself and write into its members.
    WidgetFocusManagerTest() {
        auto* object = Engine::GameObject::Create("PanelWidget");
        manager = object->AddComponent<WidgetFocusManager>();
        manager->OnFocusChanged.Add(
            [this](int index) { focus.emplace_back(Engine::Time::FrameCount(), index); });
        manager->OnActiveStatesChanged.Add([this] { ++stateEvents; });
    }
    // Each rule reads type, trigger, seconds to hold, priority. A lower priority number wins the
    // focus, and -1 seconds means the state does not run out. Tests that need fewer types or other
    // durations skip this call and build their own set.
    void RegisterAll() {
        manager->RegisterWidget(WidgetType::CoinBalance, kBalance);
        manager->RegisterWidget(WidgetType::Coinbooster, kBooster);
        manager->RegisterWidget(WidgetType::Cashout, kCashout);
        manager->AddRule({WidgetType::CoinBalance, Trigger::CoinEarned, 5, 0});
        manager->AddRule({WidgetType::CoinBalance, Trigger::AllTime, -1, 100});
        manager->AddRule({WidgetType::Coinbooster, Trigger::Activated, -1, 10});
        manager->AddRule({WidgetType::Coinbooster, Trigger::NotActivatedFor30Sec, 60, 15});
        manager->AddRule({WidgetType::Cashout, Trigger::CashoutAvailable, 60, 20});
        manager->AddRule({WidgetType::Cashout, Trigger::TimerFinished, 300, 25});
    }
    // Drops the frame numbers, for tests that care about the order of focus changes and not their
    // timing.
    std::vector<int> FocusIndices() const {
        std::vector<int> out;
        for (const auto& [frame, index] : focus)
            out.push_back(index);
        return out;
    }
    // (type, trigger) of each state, in list order.
    std::vector<std::pair<WidgetType, Trigger>> States() const {
        std::vector<std::pair<WidgetType, Trigger>> out;
        for (const auto& state : manager->GetActiveStates())
            out.emplace_back(state->Type, state->TriggerType);
        return out;
    }
    // Returns null when no state has this type and trigger, which is how tests check that a state
    // has gone. The returned pointer shares ownership, so the state can still be read after the
    // manager drops it.
    std::shared_ptr<ActiveWidgetState> State(WidgetType type, Trigger trigger) const {
        for (const auto& state : manager->GetActiveStates())
            if (state->Type == type && state->TriggerType == trigger) return state;
        return nullptr;
    }
    static float Now() { return Engine::Time::RealtimeSinceStartup(); }
    // Adds the level and tag that the manager's lines carry, so callers pass just the message.
    int Count(const std::string& line) const { return CountLines("log: [WidgetFocusManager] " + line); }

    WidgetFocusManager* manager = nullptr;
    // The frame is kept beside the index so that a test can prove a change came in the same frame
    // as its cause.
    std::vector<std::pair<int, int>> focus; // (frame, index) of each OnFocusChanged
    // Counts raised events, not changed states: a trigger or a deactivation that matches nothing
    // adds to it too.
    int stateEvents = 0;
};

TEST_F(WidgetFocusManagerTest, StatesExpireAndCountDownOnTheRealTimeClock) {
    const float now = Now();
    struct Case {
        float activatedAgo;
        float duration;
        bool expired;
        float remaining;
    };
    // The end is inclusive: 4.875 s into a 5 s state leaves 0.125 s, and at exactly 5 s it is
    // expired. Past the end the remaining time stays at 0 instead of going to -4 for 9 of 5. A
    // duration of 0 is expired at once, while -1 lasts forever and reports the largest float.
    const Case cases[] = {
        {0, 5, false, 5},
        {4.875f, 5, false, 0.125f},
        {5, 5, true, 0},
        {9, 5, true, 0},
        {1e6f, -1, false, std::numeric_limits<float>::max()},
        {0, 0, true, 0},
    };
    for (const auto& c : cases) {
        ActiveWidgetState state(WidgetType::Cashout, 2, now - c.activatedAgo, c.duration, 20,
                                Trigger::TimerFinished);
        // The flag is true for the expired cases as well, so it says nothing about the time;
        // IsExpired has to be asked.
        EXPECT_TRUE(state.IsActive);
        EXPECT_EQ(state.IsExpired(), c.expired) << c.activatedAgo << " of " << c.duration;
        EXPECT_FLOAT_EQ(state.RemainingTime(), c.remaining) << c.activatedAgo << " of " << c.duration;
    }
    // Ties the largest float to the digits that DebugPrintState writes for a state without an end.
    EXPECT_EQ(std::numeric_limits<float>::max(), 3.4028235E+38f);

    // A paused game does not hold the states: they run on real time.
    RegisterAll();
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    // With the scale at 0, scaled game time stands still while real time goes on for the full 5 s
    // of the CoinEarned rule. A state timed on scaled time would still be in the list below.
    Engine::Time::SetTimeScale(0.0f);
    Seconds(5);
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(State(WidgetType::CoinBalance, Trigger::CoinEarned), nullptr);
}

TEST_F(WidgetFocusManagerTest, RegistrationAndRulesAreLoggedWithTheirNames) {
    RegisterAll();
    // A second registration of the same type replaces its index instead of adding an entry, so the
    // map still has three entries afterwards.
    manager->RegisterWidget(WidgetType::Cashout, 4);
    const std::vector<std::string> expected = {
        "log: [WidgetFocusManager] Registered widget type CoinBalance at index 0",
        "log: [WidgetFocusManager] Registered widget type Coinbooster at index 1",
        "log: [WidgetFocusManager] Registered widget type Cashout at index 2",
        "log: [WidgetFocusManager] Added rule: CoinBalance | CoinEarned | Maintain: 5s | Priority: 0",
        "log: [WidgetFocusManager] Added rule: CoinBalance | AllTime | Maintain: -1s | Priority: 100",
        "log: [WidgetFocusManager] Added rule: Coinbooster | Activated | Maintain: -1s | Priority: 10",
        "log: [WidgetFocusManager] Added rule: Coinbooster | NotActivatedFor30Sec | Maintain: 60s | "
        "Priority: 15",
        "log: [WidgetFocusManager] Added rule: Cashout | CashoutAvailable | Maintain: 60s | Priority: 20",
        "log: [WidgetFocusManager] Added rule: Cashout | TimerFinished | Maintain: 300s | Priority: 25",
        "log: [WidgetFocusManager] Widget type Cashout already registered, updating index to 4",
    };
    // Compares the whole log, so an extra line, a missing one or a changed order fails too.
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(manager->RegisteredWidgets().at(WidgetType::Cashout), 4);
    EXPECT_EQ(manager->RegisteredWidgets().size(), 3u);
    // -1 stands for no focus so far. Registering types and adding rules, the AllTime rule
    // included, creates no state by itself.
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), -1);
    EXPECT_TRUE(manager->GetActiveStates().empty());
}

// The second trigger comes 3 s after the first, so the state should end 8 s after the first
// trigger and not at 5 s.
TEST_F(WidgetFocusManagerTest, CoinEarnedAgainKeepsOneStateAndRestartsItsTime) {
    RegisterAll();
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    Seconds(3);
    const float second = Now();
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    ASSERT_EQ(States(),
              (std::vector<std::pair<WidgetType, Trigger>>{{WidgetType::CoinBalance, Trigger::CoinEarned}}));
    // Exact float equality works here because no frame passes between reading the clock and
    // triggering.
    EXPECT_EQ(manager->GetActiveStates()[0]->ActivationTime, second);
    EXPECT_EQ(Count("Trigger called: CoinEarned for CoinBalance"), 2);
    EXPECT_EQ(Count("Created new state for CoinBalance with priority 0"), 1);
    EXPECT_EQ(Count("Refreshed existing state for CoinBalance"), 1);

    // This is 7.875 s after the first trigger, well past its own 5 s, so the state can only be
    // alive because the refresh restarted its time. The next frame completes 5 s from the second
    // trigger.
    Seconds(4.875f);
    EXPECT_NE(State(WidgetType::CoinBalance, Trigger::CoinEarned), nullptr) << "5 s from the second trigger";
    Seconds(0.125f);
    EXPECT_EQ(State(WidgetType::CoinBalance, Trigger::CoinEarned), nullptr);
    EXPECT_EQ(Count("Removing expired state: CoinBalance (trigger: CoinEarned)"), 1);
}

TEST_F(WidgetFocusManagerTest, CashoutAvailableIsAcceptedOncePerTenMinutesUnlessReset) {
    manager->RegisterWidget(WidgetType::Cashout, kCashout);
    // Longer than the interval, so the state is still there to be refreshed.
    manager->AddRule({WidgetType::Cashout, Trigger::CashoutAvailable, 1000, 20});
    // With no accepted trigger there is no interval to end, so the check answers false, not true.
    EXPECT_FALSE(manager->CheckCashoutAvailableInterval()) << "never accepted";

    const float first = Now();
    manager->TriggerWidget(Trigger::CashoutAvailable, WidgetType::Cashout);
    EXPECT_EQ(manager->GetLastCashoutAvailableTriggerTime(), first);
    EXPECT_TRUE(manager->IsCashoutAvailable());

    // One second short of the interval the trigger is refused as a whole: neither the last
    // accepted time nor the state's activation time moves.
    Seconds(599);
    manager->TriggerWidget(Trigger::CashoutAvailable, WidgetType::Cashout);
    EXPECT_EQ(Count("CashoutAvailable triggered too soon, need 600s interval"), 1);
    EXPECT_EQ(manager->GetLastCashoutAvailableTriggerTime(), first);
    EXPECT_EQ(State(WidgetType::Cashout, Trigger::CashoutAvailable)->ActivationTime, first);

    Seconds(1);
    // At 600 s the two paths differ. The check needs the time to have passed and no
    // CashoutAvailable state to be alive, while TriggerWidget accepts on time alone, as the call
    // below shows.
    EXPECT_FALSE(manager->CheckCashoutAvailableInterval()) << "a CashoutAvailable state still lives";
    const float second = Now();
    manager->TriggerWidget(Trigger::CashoutAvailable, WidgetType::Cashout);
    EXPECT_EQ(manager->GetLastCashoutAvailableTriggerTime(), second);
    EXPECT_EQ(States().size(), 1u) << "refreshed, not duplicated";
    EXPECT_EQ(Count("Refreshed existing state for Cashout"), 1);
    EXPECT_EQ(State(WidgetType::Cashout, Trigger::CashoutAvailable)->ActivationTime, second);

    // After a reset the next trigger is taken at once.
    manager->DeactivateTrigger(Trigger::CashoutAvailable, WidgetType::Cashout);
    EXPECT_FALSE(manager->IsCashoutAvailable());
    // Removing the state does not end the interval. Without this reset the trigger one second
    // later would be refused, since the last accepted one would be 1 s old and not 600 s.
    manager->ResetCashoutAvailableInterval();
    EXPECT_EQ(manager->GetLastCashoutAvailableTriggerTime(), -1.0f);
    Seconds(1);
    manager->TriggerWidget(Trigger::CashoutAvailable, WidgetType::Cashout);
    EXPECT_EQ(manager->GetLastCashoutAvailableTriggerTime(), Now());
    EXPECT_TRUE(manager->IsCashoutAvailable());
    // Still the one refusal from 599 s, so the trigger after the reset was not turned away.
    EXPECT_EQ(Count("CashoutAvailable triggered too soon, need 600s interval"), 1);
}

TEST_F(WidgetFocusManagerTest, TheIntervalEndsOnceTheTimeHasPassedAndNoStateLives) {
    RegisterAll();
    // Under the standard rule this state lasts 60 s, so it is long gone at 600 s and the time
    // alone decides the check.
    manager->TriggerWidget(Trigger::CashoutAvailable, WidgetType::Cashout);
    Seconds(599.875f);
    EXPECT_FALSE(manager->CheckCashoutAvailableInterval());
    Seconds(0.125f);
    EXPECT_TRUE(manager->CheckCashoutAvailableInterval());
    EXPECT_EQ(Count("CashoutAvailable interval ended, ready to check again"), 1);
    manager->TriggerWidget(Trigger::CashoutAvailable, WidgetType::Cashout);
    // The first state expired at 60 s, so the accepted trigger has nothing to refresh and creates
    // a second one.
    EXPECT_EQ(Count("Created new state for Cashout with priority 20"), 2) << "accepted at 600 s";
    EXPECT_FALSE(manager->CheckCashoutAvailableInterval());
    manager->ResetCashoutAvailableInterval();
    EXPECT_FALSE(manager->CheckCashoutAvailableInterval()) << "reset reads as never accepted";
}

TEST_F(WidgetFocusManagerTest, FocusHandsOverWhenTheWinnerExpires) {
    RegisterAll();
    // Cashout is triggered first but has priority 20, so CoinEarned with priority 0 must win in
    // spite of its later place in the list.
    manager->TriggerWidget(Trigger::CashoutAvailable, WidgetType::Cashout);
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    EXPECT_TRUE(focus.empty()) << "evaluated in the late pass";
    app->Step(kFrame);
    EXPECT_EQ(FocusIndices(), std::vector<int>{kBalance});
    // The late pass runs after the clock has moved on by one frame, so the log shows 5 - 0.125 =
    // 4.875 s and not the full 5 s.
    EXPECT_EQ(Count("Focus changed to index 0 (Type: CoinBalance, Priority: 0, Remaining: 4.875s)"), 1);

    // Brings the age of the CoinEarned state to 4.875 s, its last frame alive. The next 0.125 s
    // expires it.
    Seconds(4.75f);
    EXPECT_EQ(FocusIndices(), std::vector<int>{kBalance});
    const int before = stateEvents;
    Seconds(0.125f);
    EXPECT_EQ(FocusIndices(), (std::vector<int>{kBalance, kCashout})) << "no new trigger needed";
    EXPECT_EQ(focus.back().first, Engine::Time::FrameCount()) << "in the frame of the expiry";
    // The expiry announces the changed list once, though no trigger or deactivation was called.
    EXPECT_EQ(stateEvents, before + 1);
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kCashout);

    // TimerFinished takes over the same item when CashoutAvailable runs out: no event.
    manager->TriggerWidget(Trigger::TimerFinished, WidgetType::Cashout);
    // CashoutAvailable was triggered 5 s before TimerFinished, so after these 60 s it is gone
    // while TimerFinished has 240 of its 300 s left. Both belong to index 2, and a focus event is
    // raised for a change of index, not of the state behind it.
    Seconds(60);
    EXPECT_EQ(State(WidgetType::Cashout, Trigger::CashoutAvailable), nullptr);
    ASSERT_NE(State(WidgetType::Cashout, Trigger::TimerFinished), nullptr);
    EXPECT_EQ(FocusIndices(), (std::vector<int>{kBalance, kCashout}));
}

// Both rules have priority 7, so the place in the list decides, and TimerFinished was triggered
// first.
TEST_F(WidgetFocusManagerTest, EqualPrioritiesKeepTheEarlierState) {
    manager->RegisterWidget(WidgetType::CoinBalance, kBalance);
    manager->RegisterWidget(WidgetType::Cashout, kCashout);
    manager->AddRule({WidgetType::CoinBalance, Trigger::CoinEarned, 30, 7});
    manager->AddRule({WidgetType::Cashout, Trigger::TimerFinished, 30, 7});
    manager->TriggerWidget(Trigger::TimerFinished, WidgetType::Cashout);
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    app->Step(kFrame);
    EXPECT_EQ(FocusIndices(), std::vector<int>{kCashout});
    Seconds(1);
    // If a refresh removed the state and added it again, or if the newest activation won a tie,
    // the order of the two could affect the focus. The refresh keeps the list position, so Cashout
    // stays focused.
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    Seconds(1);
    EXPECT_EQ(FocusIndices(), std::vector<int>{kCashout}) << "a refresh does not move a state forward";
}

TEST_F(WidgetFocusManagerTest, ManyTriggersInOneFrameGiveOneFocusEvent) {
    RegisterAll();
    manager->TestScenario(7);
    manager->TriggerWidget(Trigger::Activated, WidgetType::Coinbooster);
    manager->DeactivateTrigger(Trigger::Activated, WidgetType::Coinbooster);
    // The trigger and the deactivation made here account for two of the five events, the scenario
    // for the other three. State events are raised on each call, while the focus is worked out
    // once for the whole batch.
    EXPECT_EQ(stateEvents, 5);
    EXPECT_TRUE(manager->IsFocusEvaluationPending());
    app->Step(kFrame);
    EXPECT_EQ(FocusIndices(), std::vector<int>{kBalance});
    EXPECT_FALSE(manager->IsFocusEvaluationPending());
    // A second frame with nothing new must not repeat the event for an index that is already
    // focused.
    app->Step(kFrame);
    EXPECT_EQ(focus.size(), 1u);
    EXPECT_EQ(Count("Scenario 7: Multiple Triggers Priority Test"), 1);
    EXPECT_EQ(Count("Active states: 3"), 1);
}

TEST_F(WidgetFocusManagerTest, NotActivatedFor30SecFiresOnceThenBoostingReplacesIt) {
    RegisterAll();
    manager->StartNotActivatedCheck();
    Seconds(29.875f);
    // The AllTime rule is in place, yet the list stays empty through all these frames: the
    // fallback does not appear just because no state is active.
    EXPECT_TRUE(States().empty());
    Seconds(0.125f);
    EXPECT_EQ(Count("30 seconds elapsed, triggering NotActivatedFor30Sec"), 1);
    ASSERT_NE(State(WidgetType::Coinbooster, Trigger::NotActivatedFor30Sec), nullptr);
    EXPECT_EQ(State(WidgetType::Coinbooster, Trigger::NotActivatedFor30Sec)->Priority, 15);
    // The trigger raised by the timer and the focus change both fall in the frame that reaches 30
    // s, so no extra step is needed here.
    EXPECT_EQ(FocusIndices(), std::vector<int>{kBooster});
    EXPECT_TRUE(manager->IsNotActivatedFor30SecTriggered());
    // Firing sets the start time back to -1, which stops the check, and the flag keeps the trigger
    // from being accepted again.
    EXPECT_EQ(manager->NotActivatedFor30SecStartTime(), -1.0f);

    // Once per check: waiting on or triggering directly does not bring it back.
    Seconds(60);
    // The state's own 60 s have run out, and the AllTime rule hands the focus to the balance item.
    EXPECT_EQ(FocusIndices(), (std::vector<int>{kBooster, kBalance}));
    // More than another 30 s, so a check that had restarted itself would have fired a second time
    // by now.
    Seconds(31);
    manager->TriggerWidget(Trigger::NotActivatedFor30Sec, WidgetType::Coinbooster);
    EXPECT_EQ(Count("30 seconds elapsed, triggering NotActivatedFor30Sec"), 1);
    EXPECT_EQ(Count("NotActivatedFor30Sec already triggered once, skipping"), 1);
    EXPECT_EQ(State(WidgetType::Coinbooster, Trigger::NotActivatedFor30Sec), nullptr);

    // What the booster item does when a boost starts and ends.
    manager->TestScenario(8);
    // The flag must be cleared by the scenario before this call, or the new check would lead to a
    // refused trigger and no state.
    manager->StartNotActivatedCheck();
    Seconds(30);
    ASSERT_NE(State(WidgetType::Coinbooster, Trigger::NotActivatedFor30Sec), nullptr)
        << "scenario 8 clears the flag";
    manager->DeactivateTrigger(Trigger::NotActivatedFor30Sec, WidgetType::Coinbooster);
    manager->TriggerWidget(Trigger::Activated, WidgetType::Coinbooster);
    // Far longer than any timed rule, to show that Activated with its -1 duration ends by
    // deactivation and not by the clock. AllTime comes first in the list because it was there
    // earlier, but priority 10 beats its 100.
    Seconds(600);
    EXPECT_EQ(States(),
              (std::vector<std::pair<WidgetType, Trigger>>{{WidgetType::CoinBalance, Trigger::AllTime},
                                                           {WidgetType::Coinbooster, Trigger::Activated}}));
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kBooster);
    manager->DeactivateTrigger(Trigger::Activated, WidgetType::Coinbooster);
    // Deactivating removes the state at once, but the focus index follows in the next late pass.
    app->Step(kFrame);
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kBalance);
    EXPECT_EQ(Count("Deactivating Coinbooster with trigger Activated"), 1);
}

TEST_F(WidgetFocusManagerTest, WithNothingLeftTheFirstRegisteredAllTimeRuleDecides) {
    RegisterAll();
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    manager->TriggerWidget(Trigger::TimerFinished, WidgetType::Cashout);
    // CoinEarned ends at 5 s and TimerFinished takes the focus. TimerFinished ends at 300 s,
    // within the wait that follows, and leaves the list empty.
    Seconds(5);
    EXPECT_EQ(FocusIndices(), (std::vector<int>{kBalance, kCashout}));
    Seconds(300);
    EXPECT_EQ(FocusIndices(), (std::vector<int>{kBalance, kCashout, kBalance}));
    EXPECT_EQ(Count("No active states, falling back to AllTime at index 0"), 1);
    ASSERT_EQ(States(),
              (std::vector<std::pair<WidgetType, Trigger>>{{WidgetType::CoinBalance, Trigger::AllTime}}));
    // The fallback is a real state in the list, with its priority, duration and index taken from
    // the rule and the registration. The pointer is kept to show later that it is still the same
    // object.
    const auto fallback = manager->GetActiveStates()[0];
    EXPECT_EQ(fallback->Priority, 100);
    EXPECT_EQ(fallback->MaintainDuration, -1.0f);
    EXPECT_EQ(fallback->WidgetIndex, kBalance);

    // The endless fallback stays and competes by its priority; it is not made twice.
    Seconds(1000);
    // Priority 25 beats the fallback's 100, so the focus goes to Cashout for 300 s and then
    // returns. The fallback was in the list all along, hence no second fallback line.
    manager->TriggerWidget(Trigger::TimerFinished, WidgetType::Cashout);
    Seconds(300);
    EXPECT_EQ(States().size(), 1u);
    EXPECT_EQ(manager->GetActiveStates()[0], fallback);
    EXPECT_EQ(FocusIndices(), (std::vector<int>{kBalance, kCashout, kBalance, kCashout, kBalance}));
    EXPECT_EQ(Count("No active states, falling back to AllTime at index 0"), 1)
        << "from then on a state wins";
}

TEST_F(WidgetFocusManagerTest, AnUnregisteredKindIsSkippedAndTheNextAllTimeRuleServes) {
    manager->RegisterWidget(WidgetType::Cashout, 0);
    manager->AddRule({WidgetType::CoinBalance, Trigger::AllTime, -1, 100});
    manager->AddRule({WidgetType::CoinBalance, Trigger::TimerFinished, 10, 1});
    manager->AddRule({WidgetType::Cashout, Trigger::TimerFinished, 10, 25});
    manager->AddRule({WidgetType::Cashout, Trigger::AllTime, -1, 90});
    // Without a type the trigger applies to each rule that has it. The CoinBalance rule would win
    // with priority 1, but its type has no index, so it is passed over and the Cashout rule after
    // it still runs.
    manager->TriggerWidget(Trigger::TimerFinished);
    EXPECT_EQ(Count("Trigger called: TimerFinished"), 1);
    EXPECT_EQ(Count("Widget type CoinBalance not registered, skipping"), 1);
    EXPECT_EQ(States(),
              (std::vector<std::pair<WidgetType, Trigger>>{{WidgetType::Cashout, Trigger::TimerFinished}}));

    // A trigger without a rule changes nothing but still announces and evaluates.
    const int before = stateEvents;
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    EXPECT_EQ(stateEvents, before + 1);
    EXPECT_TRUE(manager->IsFocusEvaluationPending());
    // The 10 s state ends here. The first AllTime rule belongs to the unregistered CoinBalance, so
    // the fallback comes from the second one, recognisable by priority 90.
    Seconds(10);
    ASSERT_EQ(States(),
              (std::vector<std::pair<WidgetType, Trigger>>{{WidgetType::Cashout, Trigger::AllTime}}));
    EXPECT_EQ(manager->GetActiveStates()[0]->Priority, 90);
}

TEST_F(WidgetFocusManagerTest, WithoutAnAllTimeRuleFocusStaysWhereItWas) {
    manager->RegisterWidget(WidgetType::Cashout, kCashout);
    manager->AddRule({WidgetType::Cashout, Trigger::TimerFinished, 1, 25});
    manager->TriggerWidget(Trigger::TimerFinished, WidgetType::Cashout);
    // The state lasts 1 s. After that there is neither a state nor a fallback, and the manager
    // keeps index 2 instead of going back to -1 or raising an event.
    Seconds(5);
    EXPECT_TRUE(States().empty());
    EXPECT_EQ(FocusIndices(), std::vector<int>{kCashout});
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kCashout);
}

TEST_F(WidgetFocusManagerTest, DeactivatingRemovesEveryMatchingStateFromTheBack) {
    RegisterAll();
    manager->AddRule({WidgetType::CoinBalance, Trigger::TimerFinished, 300, 40});
    // Creates one state per matching rule in rule order: Cashout first, then CoinBalance from the
    // rule just added.
    manager->TriggerWidget(Trigger::TimerFinished);
    manager->TriggerWidget(Trigger::CoinEarned, WidgetType::CoinBalance);
    manager->DeactivateTrigger(Trigger::TimerFinished, WidgetType::CoinBalance);
    EXPECT_EQ(States(),
              (std::vector<std::pair<WidgetType, Trigger>>{{WidgetType::Cashout, Trigger::TimerFinished},
                                                           {WidgetType::CoinBalance, Trigger::CoinEarned}}));
    // Refreshes Cashout in its place and creates CoinBalance anew at the end, so the list is
    // Cashout, CoinEarned, CoinBalance. Removal runs from the back, so CoinBalance is logged
    // before Cashout.
    manager->TriggerWidget(Trigger::TimerFinished);
    const int before = stateEvents;
    manager->DeactivateTrigger(Trigger::TimerFinished);
    EXPECT_EQ(States(),
              (std::vector<std::pair<WidgetType, Trigger>>{{WidgetType::CoinBalance, Trigger::CoinEarned}}));
    const auto lines = Lines();
    // Stops the test if there are too few lines; size() - 2 is unsigned and would wrap round to a
    // huge index.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "log: [WidgetFocusManager] Deactivating CoinBalance with trigger TimerFinished");
    EXPECT_EQ(lines.back(), "log: [WidgetFocusManager] Deactivating Cashout with trigger TimerFinished");
    manager->DeactivateTrigger(Trigger::Activated);
    EXPECT_EQ(stateEvents, before + 2) << "raised also when nothing matched";
}

TEST_F(WidgetFocusManagerTest, TheDebugTextListsStatesByPriority) {
    RegisterAll();
    manager->StartNotActivatedCheck();
    // The triggers are called in the order 25, 10, 20, so the sorted text and the unsorted log
    // below have to differ.
    manager->TriggerWidget(Trigger::TimerFinished, WidgetType::Cashout);
    manager->TriggerWidget(Trigger::Activated, WidgetType::Coinbooster);
    manager->TriggerWidget(Trigger::CashoutAvailable, WidgetType::Cashout);
    // 2.5 s leave 57.5 of 60, 297.5 of 300, 27.5 of the 30 s check and 597.5 of the 600 s
    // interval. Activated does not stop the 30 s check, which is still running.
    Seconds(2.5f);
    EXPECT_EQ(manager->GetDebugStateText(), "=== WIDGET FOCUS DEBUG ===\n"
                                            "Focused Index: 1\n"
                                            "Active States: 3\n"
                                            "\n"
                                            "Active Widgets (by priority):\n"
                                            "  [010] Coinbooster\n"
                                            "      Trigger: Activated\n"
                                            "      Remain: \u221e\n"
                                            "  [020] Cashout\n"
                                            "      Trigger: CashoutAvailable\n"
                                            "      Remain: 57.5s\n"
                                            "  [025] Cashout\n"
                                            "      Trigger: TimerFinished\n"
                                            "      Remain: 297.5s\n"
                                            "\n"
                                            "Special Conditions:\n"
                                            "  30sec Check: Active (27.5s)\n"
                                            "  30sec Triggered: False\n"
                                            "  Cashout Cooldown: 597.5s\n"
                                            "\n"
                                            "Registered Widgets: 3\n"
                                            "  CoinBalance -> Index 0\n"
                                            "  Coinbooster -> Index 1\n"
                                            "  Cashout -> Index 2\n");

    // Drops the lines from registration and triggers, so the whole log can be compared with this
    // one printout. It lists states in list order, and shows the endless one as the largest float
    // where the debug text has an infinity sign.
    log.Clear();
    manager->DebugPrintState();
    const std::vector<std::string> expected = {
        "log: [WidgetFocusManager] === Current State ===",
        "log: [WidgetFocusManager] Active states: 3",
        "log: [WidgetFocusManager]   - Cashout (Index: 2, Priority: 25, Remaining: 297.5s, Trigger: "
        "TimerFinished)",
        "log: [WidgetFocusManager]   - Coinbooster (Index: 1, Priority: 10, Remaining: 3.4028235E+38s, "
        "Trigger: "
        "Activated)",
        "log: [WidgetFocusManager]   - Cashout (Index: 2, Priority: 20, Remaining: 57.5s, Trigger: "
        "CashoutAvailable)",
        "log: [WidgetFocusManager] Current focused index: 1",
        "log: [WidgetFocusManager] =====================",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(WidgetFocusManagerTest, DebugTextWithoutStates) {
    const std::string text = manager->GetDebugStateText();
    // Searches for the part from the state count on, so the heading and the focus line are not
    // checked here. The cooldown reads Ready because no CashoutAvailable trigger was accepted yet.
    EXPECT_NE(text.find("Active States: 0\n\nNo active states\n\nSpecial Conditions:\n"
                        "  30sec Check: Inactive\n  30sec Triggered: False\n  Cashout Cooldown: Ready\n\n"
                        "Registered Widgets: 0\n"),
              std::string::npos)
        << text;
}

TEST_F(WidgetFocusManagerTest, UnknownScenarioListsTheScenarios) {
    manager->TestScenario(9);
    const auto lines = Lines();
    // Guards the fixed positions below. The eight scenarios follow three heading lines, so
    // scenario n is at index n + 2 and the last one at 10.
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[0], "log: [WidgetFocusManager] ========== Testing Scenario 9 ==========");
    EXPECT_EQ(lines[1], "log: [WidgetFocusManager] Unknown scenario number: 9");
    EXPECT_EQ(lines[2], "log: [WidgetFocusManager] Available scenarios:");
    EXPECT_EQ(lines[3], "log: [WidgetFocusManager]   1: CoinEarned (Priority 0, 10s)");
    EXPECT_EQ(lines[10], "log: [WidgetFocusManager]   8: Clear All States");
}

TEST_F(WidgetFocusManagerTest, ACopyHasStatesOfItsOwnAndNoneOfTheSubscriptions) {
    RegisterAll();
    manager->TriggerWidget(Trigger::TimerFinished, WidgetType::Cashout);
    // Lets the original take focus first, so the copy's index of 2 must have been copied and not
    // worked out by the copy.
    app->Step(kFrame);
    auto* copy = Engine::Instantiate(manager->GetGameObject())->GetComponent<WidgetFocusManager>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetActiveStates().size(), 1u);
    // Different pointers: the copy has its own state object. A shared one would let a refresh in
    // one manager move the expiry in the other.
    EXPECT_NE(copy->GetActiveStates()[0], manager->GetActiveStates()[0]);
    EXPECT_EQ(copy->GetCurrentFocusedIndex(), kCashout);
    EXPECT_EQ(copy->Rules().size(), 6u);

    // Refreshing the copy's state leaves the original's time alone; its events reach no one here.
    const float created = manager->GetActiveStates()[0]->ActivationTime;
    // Moves the clock on, so a refresh that reached the original's state would change its time by
    // a visible second.
    Seconds(1);
    copy->TriggerWidget(Trigger::TimerFinished, WidgetType::Cashout);
    EXPECT_EQ(manager->GetActiveStates()[0]->ActivationTime, created);
    EXPECT_EQ(copy->OnFocusChanged.Count(), 0u);
    EXPECT_EQ(copy->OnActiveStatesChanged.Count(), 0u);
}

} // namespace
