// The platform coin booster: its countdown in game time, extensions, its stored copy across a
// restart (UTC, whatever the locale or time zone), unreadable stored ends, the multiplier, and
// the start and end events as the sandbox receives them.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <locale>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "meta/booster/CoinBooster.h"
#include "meta/MetaServiceManager.h"
#include "platform/EventsTesting.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;
using Engine::PlayerPrefs;
using State = CoinBooster::BoostState;
using GameEvent = EventsTesting::GameEvent;

// 2026-01-01T00:00:00Z, where the manual clock starts.
const Engine::Clock::TimePoint kStart{std::chrono::seconds{1767225600}};

// The cast cuts off whatever is finer than the clock's own tick.
std::chrono::system_clock::duration Span(double s) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(s));
}

// A meta service whose object carries the manager that hosts the countdown.
class CoinBoosterTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    // The countdown needs an object to run on. The booster finds it through the service's object,
    // so the manager is attached there before any booster is made.
    CoinBoosterTest() {
        service->serviceObject = Engine::GameObject::Create("MetaService_Instance");
        manager = service->serviceObject.Get()->AddComponent<MetaServiceManager>();
        manager->_metaService = service.get();
    }
    // The booster's listeners write to states and ticks, which are declared after it and would be
    // destroyed first. Dropping the booster here ends it while both still exist.
    ~CoinBoosterTest() override { booster.reset(); }

    // A booster that has read the store, as the service's start-up makes it.
    void MakeBooster() {
        // The assignment lets go of any earlier booster before the new one reads the store, so
        // calling this twice acts as a restart.
        booster = std::make_shared<CoinBooster>();
        // Both listeners are added before Initialize, because restoring a stored boost raises its
        // event from inside that call.
        booster->OnBoostStateChanged.Add([this](State state) { states.push_back(state); });
        booster->OnBoostTimeUpdate.Add([this](float remaining) { ticks.push_back(remaining); });
        // No API is passed, so these tests look at the booster alone; the event tests at the end
        // pass one.
        booster->Initialize(service.get(), nullptr);
    }
    void StoreRunningBoost(const std::string& endTime) {
        PlayerPrefs::SetInt("CoinBooster_IsActive", 1);
        PlayerPrefs::SetString("CoinBooster_EndTime", endTime);
    }

    MetaServiceManager* manager = nullptr;
    std::shared_ptr<CoinBooster> booster;
    std::vector<State> states;
    // Each entry is the time left just after a tick, so the last one of a boost can be zero or
    // negative.
    std::vector<float> ticks;
};

TEST_F(CoinBoosterTest, ASecondStartFiveSecondsInAddsAFullDurationAndTheCountdownEndsItOnce) {
    MakeBooster();
    EXPECT_EQ(service->Settings()->CoinBoosterDurationMinutes, 0.3f) << "18 s by default";
    booster->StartBoost();
    EXPECT_EQ(states, (std::vector<State>{State::Active, State::Active})) << "a fresh start raises twice";
    EXPECT_EQ(booster->RemainingBoostTime(), 18.0f);
    // The stored end is the wall clock plus the time left, here midnight plus 18 s, with seven
    // fraction digits and a Z for UTC.
    EXPECT_EQ(PlayerPrefs::GetString("CoinBooster_EndTime"), "2026-01-01T00:00:18.0000000Z");
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBooster_IsActive"), 1);
    const std::string firstId = PlayerPrefs::GetString("PlatformCoinBooster_SessionId");
    EXPECT_EQ(CountLines("log: [CoinBooster] StartBoostTimer: Timer started, remaining time: 18"), 1);

    Seconds(5.0f);
    EXPECT_EQ(ticks, (std::vector<float>{17, 16, 15, 14, 13})) << "one tick per second of game time";
    // Seconds moves only game time, so the wall clock is brought level by hand. The stored end is
    // worked out from it: 5 s past midnight plus 31 s left gives 00:00:36.
    clock->Advance(std::chrono::seconds(5));
    states.clear();
    booster->StartBoost();
    // 13 s were left and a full 18 are added; the time is not reset to 18.
    EXPECT_EQ(booster->RemainingBoostTime(), 31.0f);
    EXPECT_EQ(states, std::vector<State>{State::Active}) << "an extension raises once";
    const std::string secondId = PlayerPrefs::GetString("PlatformCoinBooster_SessionId");
    // An extension gets a new session id, although the same boost goes on.
    EXPECT_NE(secondId, firstId);
    EXPECT_EQ(PlayerPrefs::GetString("CoinBooster_EndTime"), "2026-01-01T00:00:36.0000000Z");

    // Game time stands still at time scale 0: the boost does not run down.
    Engine::Time::SetTimeScale(0.0f);
    Seconds(3.0f);
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(booster->RemainingBoostTime(), 31.0f);

    // 30 of the 31 s pass, so the boost is checked with its last second still to run.
    Seconds(30.0f);
    EXPECT_TRUE(booster->IsBoostActive());
    EXPECT_EQ(booster->CoinMultiplier(), 2.0f);
    states.clear();
    Seconds(1.0f);
    EXPECT_FALSE(booster->IsBoostActive());
    EXPECT_EQ(booster->RemainingBoostTime(), 0.0f);
    // The end raises its event twice, as a fresh start does.
    EXPECT_EQ(states, (std::vector<State>{State::Inactive, State::Inactive}));
    EXPECT_EQ(booster->CoinMultiplier(), 1.0f);
    EXPECT_FALSE(booster->IsTimerRunning());
    // The default of -1 tells a stored 0 from a missing key: a normal end keeps this key and
    // writes 0, but removes the end time and the id.
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBooster_IsActive", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("CoinBooster_EndTime"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PlatformCoinBooster_SessionId"));
    const size_t tickCount = ticks.size();
    Seconds(3.0f);
    EXPECT_EQ(ticks.size(), tickCount) << "nothing counts after the end";
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(CoinBoosterTest, NineSevenSecondsLeftAtARestartEndOnTheTenthTick) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("coin-booster-restart-" + std::to_string(getpid()) + ".sqlite3");
    std::filesystem::remove(file);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    MakeBooster();
    booster->StartBoost();
    const std::string id = PlayerPrefs::GetString("PlatformCoinBooster_SessionId");
    // The process ends without another save; 8.3 s of wall clock pass before the next launch.
    booster.reset();
    PlayerPrefs::Close();
    clock->Advance(Span(8.3));
    ASSERT_TRUE(PlayerPrefs::Open(file));
    states.clear();
    MakeBooster();

    EXPECT_TRUE(booster->IsBoostActive());
    // 18 - 8.3 = 9.7. The value comes from a difference of instants turned into a float, so it is
    // compared with a small tolerance.
    EXPECT_NEAR(booster->RemainingBoostTime(), 9.7f, 1e-4);
    EXPECT_EQ(states, std::vector<State>{State::Active}) << "the restore is a change from Inactive";
    EXPECT_TRUE(booster->IsTimerRunning());
    EXPECT_EQ(PlayerPrefs::GetString("PlatformCoinBooster_SessionId"), id) << "the id survives";
    Seconds(9.0f);
    ASSERT_EQ(ticks.size(), 9u);
    EXPECT_NEAR(ticks.back(), 0.7f, 1e-4);
    EXPECT_TRUE(booster->IsBoostActive()) << "still on after nine ticks";
    Seconds(1.0f);
    ASSERT_EQ(ticks.size(), 10u);
    // The last tick reports the time as counted, 9.7 - 10 = -0.3, and is not held at zero.
    EXPECT_NEAR(ticks.back(), -0.3f, 1e-4);
    EXPECT_FALSE(booster->IsBoostActive()) << "the tenth tick ends it";

    // The store is closed only after the booster has gone, and the file is removed only after it
    // is closed.
    booster.reset();
    PlayerPrefs::Close();
    std::filesystem::remove(file);
}

// The end is UTC text in the invariant culture: a new locale, time zone or offset at the next
// launch read it back to the same instant.
TEST_F(CoinBoosterTest, ALocaleOrTimeZoneChangeBeforeTheRestartDoesNotMoveTheEnd) {
    MakeBooster();
    booster->StartBoost();
    booster.reset();

    // Under this locale a stream writes a comma for the decimal point and puts dots between groups
    // of three digits, so 2026 would come out as 2.026 if the text depended on it.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object takes over the new facet and frees it. The previous global locale is kept
    // so that it can be put back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    clock->SetUtcOffset(std::chrono::minutes(60));
    clock->SetTimeZoneId("Europe/Berlin");
    clock->Advance(std::chrono::seconds(3));
    // The restart happens while the foreign locale and the shifted zone are in force; restoring
    // the locale sooner would test nothing.
    MakeBooster();
    std::locale::global(previous);

    EXPECT_TRUE(booster->IsBoostActive());
    // Only the 3 s of real waiting count: 18 - 3 = 15, with nothing taken or added by the hour's
    // offset.
    EXPECT_FLOAT_EQ(booster->RemainingBoostTime(), 15.0f);
    booster->Cleanup();
    // 3 s past midnight plus the 15 left gives the same end again, so saving once more does not
    // move it.
    EXPECT_EQ(PlayerPrefs::GetString("CoinBooster_EndTime"), "2026-01-01T00:00:18.0000000Z")
        << "written again in UTC by the cleanup";
    EXPECT_FALSE(booster->IsTimerRunning()) << "the cleanup stops the countdown";
}

// A passed end and an end that cannot be read end the boost alike: both keys go, no event comes,
// and the next start is a fresh one of a full duration.
TEST_F(CoinBoosterTest, APassedOrUnreadableStoredEndEndsTheBoostWithoutAnEvent) {
    struct Case {
        const char* name;
        const char* endTime; // nullptr: the key is missing
    };
    // The clock stands at midnight, and the malformed rows with a date mostly name a moment 9 s
    // later. Accepting one by reading it loosely would show up as a running boost. The row with
    // +01:00 would do so only if its offset were ignored.
    const Case cases[] = {
        {"passed", "2025-12-31T23:59:59.9000000Z"},
        {"exactly now", "2026-01-01T00:00:00.0000000Z"},
        {"missing", nullptr},
        {"empty", ""},
        {"junk", "soon"},
        {"the device locale's local text", "1/1/2026 12:00:09 AM"},
        {"a local text of another locale", "01.01.2026 00:00:09"},
        {"no zone", "2026-01-01T00:00:09.0000000"},
        {"another zone", "2026-01-01T00:00:09.0000000+01:00"},
        {"no such day", "2026-02-30T00:00:09.0000000Z"},
        {"trailing text", "2026-01-01T00:00:09.0000000Zjunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        states.clear();
        ticks.clear();
        PlayerPrefs::SetInt("CoinBooster_IsActive", 1);
        // For the "missing" row the key is not written at all, which differs from the empty text
        // of the next row.
        if (c.endTime) PlayerPrefs::SetString("CoinBooster_EndTime", c.endTime);
        PlayerPrefs::SetString("PlatformCoinBooster_SessionId", "old-id");
        MakeBooster();
        EXPECT_FALSE(booster->IsBoostActive());
        EXPECT_EQ(booster->RemainingBoostTime(), 0.0f);
        EXPECT_EQ(booster->CoinMultiplier(), 1.0f);
        EXPECT_TRUE(states.empty()) << "Inactive to Inactive is no change";
        // Here the key is removed altogether, while a boost that counts down to its end leaves a
        // stored 0.
        EXPECT_FALSE(PlayerPrefs::HasKey("CoinBooster_IsActive"));
        EXPECT_FALSE(PlayerPrefs::HasKey("CoinBooster_EndTime"));
        Seconds(2.0f);
        EXPECT_TRUE(ticks.empty());
        // The booster has to be usable after a rejected end, with nothing of the old time carried
        // over: 18 s and not 27.
        booster->StartBoost();
        EXPECT_EQ(booster->RemainingBoostTime(), 18.0f) << "a fresh boost, not an extension";
    }
}

TEST_F(CoinBoosterTest, StoredEndTextsRoundTripAndOnlyUtcTextsParse) {
    // The third instant ends in 1234500 ns, or 12345 units of 100 ns, so it needs the last of the
    // seven fraction digits. The fourth lies 59 days after the epoch, just past a February of 28
    // days.
    const Engine::Clock::TimePoint instants[] = {
        kStart, kStart + Span(9.7), kStart + std::chrono::hours(24 * 400) + std::chrono::nanoseconds(1234500),
        Engine::Clock::TimePoint{} + std::chrono::hours(24 * 59), // 1970-03-01
    };
    for (const auto& instant : instants) {
        const std::string text = CoinBooster::FormatEndTime(instant);
        SCOPED_TRACE(text);
        const auto back = CoinBooster::ParseEndTime(text);
        // The value is read below, so a text that fails to parse has to stop the test here.
        ASSERT_TRUE(back.has_value());
        using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
        // The text holds steps of 100 ns, so the difference is counted in those; anything finer is
        // cut off by the cast.
        EXPECT_EQ(std::chrono::duration_cast<Ticks>(*back - instant).count(), 0) << "to the tick";
    }
    EXPECT_EQ(CoinBooster::FormatEndTime(kStart + Span(9.7)), "2026-01-01T00:00:09.7000000Z");
    EXPECT_EQ(CoinBooster::FormatEndTime(Engine::Clock::TimePoint{} + std::chrono::hours(24 * 59)),
              "1970-03-01T00:00:00.0000000Z");
    // Seven digits are written, but one digit or none is also accepted when reading.
    EXPECT_EQ(CoinBooster::ParseEndTime("2026-01-01T00:00:09.7Z"), kStart + Span(9.7))
        << "fewer fraction digits";
    EXPECT_EQ(CoinBooster::ParseEndTime("2026-01-01T00:00:09Z"), kStart + std::chrono::seconds(9));
}

TEST_F(CoinBoosterTest, TheMultiplierAppliesOnlyWhileABoostRunsAndRoundsHalvesToEven) {
    struct Case {
        float multiplier;
        int base;
        int boosted;
    };
    // Exact halves go to the even neighbour: 4.5 becomes 4, 7.5 becomes 8 and -4.5 becomes -4.
    // Results beyond the range of int stop at its limits instead of wrapping round.
    const Case cases[] = {
        {2.0f, 5, 10},
        {1.5f, 3, 4},
        {1.5f, 5, 8},
        {1.5f, 1, 2},
        {2.5f, 1, 2},
        {1.5f, -3, -4},
        {1.0f, 7, 7},
        {2.0f, INT_MAX, INT_MAX},
        {2.0f, INT_MIN, INT_MIN},
    };
    MakeBooster();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.multiplier << " x " << c.base);
        // The setting changes after the booster was made, so the multiplier must be looked up when
        // it is used and not kept from Initialize.
        service->Settings()->CoinBoosterMultiplier = c.multiplier;
        EXPECT_EQ(booster->CalculateBoostedCoins(c.base), c.base) << "no boost runs";
        booster->StartBoost();
        EXPECT_EQ(booster->GetCoinMultiplier(), c.multiplier);
        EXPECT_EQ(booster->CalculateBoostedCoins(c.base), c.boosted);
        // Without this stop, the next row's check of an unboosted amount would find the boost
        // still running.
        booster->StopBoost();
    }
    // Initialize is not called on this one, so it has no service and falls back to a factor that
    // changes nothing.
    CoinBooster alone;
    EXPECT_EQ(alone.CoinMultiplier(), 1.0f) << "without a meta service";
}

TEST_F(CoinBoosterTest, WithoutServiceOrRoutineHostTheBoostDegradesAsLogged) {
    // A booster that was not initialized has no duration to work with, so the start is refused
    // with a warning and nothing is stored.
    CoinBooster orphan;
    orphan.StartBoost();
    EXPECT_FALSE(orphan.IsBoostActive());
    EXPECT_EQ(CountLines("warning: [CoinBooster] MetaService or Settings is not available"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("CoinBooster_IsActive"));

    // No manager on the service's object: the SDK root hosts the countdown.
    service->serviceObject = Engine::GameObject::Create("BareServiceObject");
    // The booster is made after the object is swapped, and that object has no manager. The ticks
    // below show that the countdown still runs.
    MakeBooster();
    booster->StartBoost();
    Seconds(2.0f);
    EXPECT_EQ(ticks, (std::vector<float>{17, 16}));
    booster->StopBoost();
    // The first stop already raised Inactive twice; the list below would be longer if this one
    // raised anything.
    booster->StopBoost();
    EXPECT_EQ(states, (std::vector<State>{State::Active, State::Active, State::Inactive, State::Inactive}))
        << "a second stop does nothing";

    // Quitting, there is no host at all: on and stored, but never counting down.
    app->Quit();
    states.clear();
    booster->StartBoost();
    EXPECT_EQ(CountLines("warning: [CoinBooster] StartBoostTimer: No coroutine runner available"), 1);
    EXPECT_TRUE(booster->IsBoostActive());
    EXPECT_FALSE(booster->IsTimerRunning());
    EXPECT_EQ(booster->CoinMultiplier(), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBooster_IsActive"), 1);
    // The time stays at its full value because nothing counts it down, yet the boost can still be
    // stopped by hand.
    EXPECT_EQ(booster->RemainingBoostTime(), 18.0f);
    booster->StopBoost();
    EXPECT_FALSE(booster->IsBoostActive());
}

TEST_F(CoinBoosterTest, ABoosterGoneBeforeItsHostLeavesNoCountdownBehind) {
    MakeBooster();
    booster->StartBoost();
    ASSERT_TRUE(booster->IsTimerRunning());
    booster.reset();
    // 20 s would outlast the whole boost, so a countdown left on the host would have ticked and
    // written an end by now.
    Seconds(20.0f);
    EXPECT_TRUE(ticks.empty());
    // The stored boost stays marked as running, which is what lets the next launch restore it.
    EXPECT_EQ(PlayerPrefs::GetInt("CoinBooster_IsActive"), 1) << "no end was written by a dead booster";
}

// The start and end as the platform hears them, through the real tracker and the sandbox.
class CoinBoosterEventsTest : public EventsTesting::EventsTest {
protected:
    // Each call filters everything the sandbox has received so far, so the result can be polled
    // until it is long enough.
    std::vector<GameEvent> BoosterEvents() {
        std::vector<GameEvent> out;
        for (const auto& event : GameEvents())
            if (event.payload_case() == GameEvent::kCoinsBoosterSessionStart ||
                event.payload_case() == GameEvent::kCoinsBoosterSessionFinish)
                out.push_back(event);
        return out;
    }
    void GameSeconds(float seconds) {
        // Adding a half before the cast rounds to the nearest number of frames, so a quotient a
        // hair too small does not lose one. 5 s are 40 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.125f + 0.5f); ++i)
            app->Step(0.125f);
    }
};

TEST_F(CoinBoosterEventsTest, TwoStartsCarryTheirIdsAndTheOneEndTheSecondIdLeavingTheKitsKeyAlone) {
    // The API and the tracker must be up before the booster is given them; the line below stops
    // the test if the tracker is not.
    StartUpAndWaitForStatus();
    ASSERT_NE(Tracker(), nullptr);
    PlayerPrefs::SetString("CoinBooster_SessionId", "kit-boost");
    auto meta = Engine::ScriptableObject::CreateInstance<MetaService>();
    meta->serviceObject = Engine::GameObject::Create("MetaService_Instance");
    meta->serviceObject.Get()->AddComponent<MetaServiceManager>()->_metaService = meta.get();
    auto booster = std::make_shared<CoinBooster>();
    // With an API passed, the booster's start and end are reported, which the fixture above leaves
    // out.
    booster->Initialize(meta.get(), api);

    booster->StartBoost();
    GameSeconds(5.0f);
    booster->StartBoost();
    // 5 s into the first boost 13 are left, and the second start adds 18.
    ASSERT_EQ(booster->RemainingBoostTime(), 31.0f);
    GameSeconds(32.0f);
    ASSERT_FALSE(booster->IsBoostActive());
    ASSERT_TRUE(StepUntil([&] { return BoosterEvents().size() >= 3; }));
    // Three events have arrived already. The further second and the settling give a surplus one
    // time to appear, so the exact counts below mean something.
    GameSeconds(1.0f);
    SettleTransfers();

    // Each event is its own request, so they may arrive in any order.
    std::vector<std::pair<int64_t, std::string>> starts;
    std::vector<std::string> finishes;
    for (const auto& event : BoosterEvents()) {
        if (event.payload_case() == GameEvent::kCoinsBoosterSessionFinish) {
            finishes.push_back(event.coins_booster_session_finish().session_id());
            continue;
        }
        const auto& start = event.coins_booster_session_start();
        // The length of the boost is put first in the pair, so that sorting can bring the starts
        // into a known order.
        starts.emplace_back(start.expires_at().seconds() - start.started_at().seconds(), start.session_id());
    }
    // Sorted by length, the first start with 18 s comes before the extension with 31, whichever
    // request arrived first.
    std::sort(starts.begin(), starts.end());
    // The entries are indexed below, so a wrong number has to end the test here.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].first, 18);
    EXPECT_EQ(starts[1].first, 31) << "the extension reports the whole remaining time";
    EXPECT_NE(starts[0].second, starts[1].second);
    // The extension raised no end for the first id: the boost is one run that finishes under its
    // latest id.
    EXPECT_EQ(finishes, std::vector<std::string>{starts[1].second}) << "one end, with the second id";
    EXPECT_TRUE(std::regex_match(starts[1].second,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    // The booster keeps its own id under PlatformCoinBooster_SessionId, so a value stored under
    // this similar name must come through a whole boost unchanged.
    EXPECT_EQ(PlayerPrefs::GetString("CoinBooster_SessionId"), "kit-boost") << "the kit booster's key";
    booster.reset();
}

} // namespace
