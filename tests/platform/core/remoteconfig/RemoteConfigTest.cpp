/*
 * Follows a remote configuration asset from not ready, through a fetch and activation on a
 * client's own thread, to serving typed values. The fixture installs a local client as the
 * default; tests hold its fetches or make them fail, then step frames until the asset reports
 * itself initialized. Before that, reads answer the default unless a debugger override applies;
 * afterwards they convert the activated text and log a line when that fails. Lines logged on the
 * client's thread are written in a later frame, so checks of the completion lines come after
 * Settle. Game variables are a separate ordered list, filled from protobuf values without any
 * fetch.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>
#include <unistd.h>

#include <google/protobuf/struct.pb.h>

#include "Externals/LocalRemoteConfigClient.h"
#include "platform/core/SdkTesting.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/remoteconfig/RemoteConfig.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/RemoteConfigOverrideManager.h"

using namespace SdkTesting;
using Externals::LocalRemoteConfigClient;
using TessorinSDK::RemoteConfig;
using TessorinSDK::RemoteValue;
using TessorinSDK::RemoteVariable;
using namespace std::chrono_literals;

namespace {

using Values = std::map<std::string, std::string>;

// Adds nothing to its base; it gives a test a component on which to start a coroutine.
class Runner : public Engine::Behaviour {};

class RemoteConfigTest : public SdkTest {
protected:
    RemoteConfigTest() {
        // Comes first so that the dispatcher exists before a client's thread has anything to hand
        // to the main thread.
        TessorinSDK::EngineMainThreadDispatcher::EnsureInitialized();
        // Starts each test with an empty client, so values or failures set on an earlier test's
        // client cannot leak in.
        UseClient(std::make_shared<LocalRemoteConfigClient>(Values{}));
        config = Engine::ScriptableObject::CreateInstance<RemoteConfig>();
    }
    // The test steers the same object that the asset finds as the default. A test that swaps
    // clients calls this before it creates the new asset.
    void UseClient(std::shared_ptr<LocalRemoteConfigClient> made) {
        client = std::move(made);
        Externals::RemoteConfigClient::SetDefault(client);
    }
    // Frames (each giving the client's thread a moment) until `done`; false when it never held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 500) {
        // With at least 1 ms of sleep per frame, 500 frames give the client half a second or more
        // before this gives up. The condition is read once more after the loop, so success in the
        // last frame still counts.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            std::this_thread::sleep_for(1ms);
            app->Step(kFrame);
        }
        return done();
    }
    // Waits out the client, then a frame, so the lines logged on its thread are written.
    void Settle() {
        // A failed ASSERT leaves only this function: the test is marked failed, but its body
        // carries on after the call.
        ASSERT_TRUE(client->WaitIdle(2000ms));
        app->Step(kFrame);
    }
    void InitializeAndSettle() {
        config->Initialize();
        ASSERT_TRUE(StepUntil([&] { return config->IsInitialized(); }));
        // The flag alone is not enough for log checks: it is raised on the client's thread, and
        // the lines written there need one more frame.
        Settle();
    }
    std::vector<std::string> Lines() const { return SdkLines(log); }
    // Matches whole lines, including the level in front, such as "log: " or "error: ".
    int Count(const std::string& line) const {
        const auto lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // Members are destroyed in reverse order: the asset first, then this handle on the client, and
    // the capture last.
    Engine::LogCapture log;
    std::shared_ptr<LocalRemoteConfigClient> client;
    std::shared_ptr<RemoteConfig> config;
};

TEST_F(RemoteConfigTest, ReadsBeforeInitializeAnswerTheDefaultWithTheNotReadyWarning) {
    // The client already holds a value, but without Initialize the asset does not ask for it. Each
    // read adds its own warning, in call order.
    client->SetValue("title", "remote");
    EXPECT_EQ(config->GetValue<std::string>("title", "fallback"), "fallback");
    EXPECT_TRUE(config->GetValue<bool>("flag", true));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "warning: Remote Config not ready, returning default value for key: title",
                           "warning: Remote Config not ready, returning default value for key: flag"}));
}

TEST_F(RemoteConfigTest, InitializeFetchesAndActivatesThenServesEveryType) {
    client->ReplaceValues({{"title", "Bolts"},
                           {"flag", "true"},
                           {"big", "5000000000"},
                           {"negative", "-3"},
                           {"ratio", "0.1"},
                           {"core", R"({"enabled":false})"}});
    // Initialize overwrites this with 0, so a cache time saved in the asset has no effect.
    config->cacheExpirationInSeconds = 3600;
    config->Initialize();
    EXPECT_EQ(config->cacheExpirationInSeconds, 0);
    EXPECT_FALSE(config->IsInitialized());
    EXPECT_EQ(config->GetValue<std::string>("title", "d"), "d") << "still fetching";
    ASSERT_TRUE(StepUntil([&] { return config->IsInitialized(); }));
    Settle();
    EXPECT_TRUE(config->IsFetchCompleted());
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "log: Starting Remote Config fetch",
                           "warning: Remote Config not ready, returning default value for key: title",
                           "log: Remote Config fetched and activated successfully",
                           "log: Remote Config initialization completed"}));
    log.Clear();

    EXPECT_EQ(config->GetValue<std::string>("title"), "Bolts");
    EXPECT_EQ(config->GetValue<std::string>("core"), R"({"enabled":false})");
    EXPECT_TRUE(config->GetValue<bool>("flag"));
    // Needs more than 32 bits. Taking away 2^32, which is 4294967296, leaves 705032704, the answer
    // of the 32-bit read that follows.
    EXPECT_EQ(config->GetValue<int64_t>("big"), 5000000000LL);
    // Beyond 32 bits: the low 32 bits of the 64-bit reading, not an error.
    EXPECT_EQ(config->GetValue<int32_t>("big", 1), 705032704);
    EXPECT_EQ(config->GetValue<int32_t>("negative"), -3);
    EXPECT_DOUBLE_EQ(config->GetValue<double>("ratio"), 0.1);
    // Compares exactly, as the result has to be the float nearest to 0.1, while the double above
    // is allowed a few units in the last place.
    EXPECT_EQ(config->GetValue<float>("ratio"), 0.1f);
    // Conversions that succeed are silent, and that includes the one that dropped the high bits.
    EXPECT_TRUE(Lines().empty());

    // A later fetch on an initialized asset says so.
    config->FetchAndActivate();
    Settle();
    EXPECT_EQ(Count("log: Remote Config already initialized"), 1);
}

TEST_F(RemoteConfigTest, MissingOrUnreadableValuesAnswerTheDefaultWithTheirLine) {
    client->ReplaceValues({{"word", "abc"}, {"ratio", "1.5"}});
    InitializeAndSettle();
    // Drops the start-up lines so that the list below holds the reads alone.
    log.Clear();

    EXPECT_TRUE(config->GetValue<bool>("absent", true));
    EXPECT_FALSE(config->GetValue<bool>("absent", false));
    EXPECT_EQ(config->GetValue<int32_t>("word", 7), 7);
    EXPECT_EQ(config->GetValue<double>("word", 2.5), 2.5);
    // A fraction is refused rather than cut to 1, so the caller gets its 9.
    EXPECT_EQ(config->GetValue<int64_t>("ratio", 9), 9);
    // A missing key is a warning and an unreadable value an error. The line appears even when the
    // default equals what a failed read might give, as with false.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "warning: Remote Config key 'absent' not found, returning default value",
                  "warning: Remote Config key 'absent' not found, returning default value",
                  "error: Failed to get Remote Config value for key word: 'abc' is not a whole number",
                  "error: Failed to get Remote Config value for key word: 'abc' is not a finite number",
                  "error: Failed to get Remote Config value for key ratio: '1.5' is not a whole number"}));
}

TEST_F(RemoteConfigTest, AFailedFetchInitializesWithoutFetchingAndReadsAnswerDefaults) {
    client->SetValue("title", "remote");
    client->FailNextFetch("no network");
    InitializeAndSettle();
    // Initialized means that the start-up may go on, not that values arrived; IsFetchCompleted
    // tells the two apart.
    EXPECT_TRUE(config->IsInitialized());
    EXPECT_FALSE(config->IsFetchCompleted());
    // Once where the fetch fails, once at the end of the chain.
    EXPECT_EQ(Count("error: Remote Config fetch failed: no network"), 2);
    // The asset is ready but nothing was ever activated, so the warning says "not found" instead
    // of "not ready".
    EXPECT_EQ(config->GetValue<std::string>("title", "d"), "d");
    EXPECT_EQ(Lines().back(), "warning: Remote Config key 'title' not found, returning default value");
}

TEST_F(RemoteConfigTest, AFailedActivationOrAFailureWithoutMessageEndsTheChainOnce) {
    // Here the fetch succeeds and the step after it fails, with no text to report.
    client->FailNextActivation("");
    InitializeAndSettle();
    EXPECT_FALSE(config->IsFetchCompleted());
    // Once, against twice for a failed fetch: the failure comes after the fetch step, so only the
    // end of the chain reports it.
    EXPECT_EQ(Count("error: Remote Config fetch failed: Unknown error"), 1);
}

TEST_F(RemoteConfigTest, AFailedFetchReadsTheValuesActivatedInAnEarlierRun) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("remote-config-earlier-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Engine::ApplicationOptions options;
    options.dataDir = dir;
    // Asset, client handle and application are released in that order before a new application
    // starts on a directory of its own. Both runs below share that directory, which nothing else
    // uses.
    config.reset();
    client.reset();
    app.reset();
    app = std::make_unique<Engine::Application>(options);
    app->Start();
    TessorinSDK::EngineMainThreadDispatcher::EnsureInitialized();
    {
        UseClient(std::make_shared<LocalRemoteConfigClient>(Values{{"title", "earlier"}}));
        config = Engine::ScriptableObject::CreateInstance<RemoteConfig>();
        InitializeAndSettle();
        ASSERT_TRUE(config->IsFetchCompleted());
    }
    // A new client object plays the next launch. Its own "later" is not fetched, so an answer of
    // "earlier" can only come from what the first run left behind.
    UseClient(std::make_shared<LocalRemoteConfigClient>(Values{{"title", "later"}}));
    client->FailNextFetch("no network");
    config = Engine::ScriptableObject::CreateInstance<RemoteConfig>();
    InitializeAndSettle();
    EXPECT_FALSE(config->IsFetchCompleted());
    EXPECT_EQ(config->GetValue<std::string>("title", "d"), "earlier");
    std::filesystem::remove_all(dir);
}

TEST_F(RemoteConfigTest, AFetchUnderWayIsNotStartedAgain) {
    // Keeps the first fetch open, so that the second call is sure to find it under way.
    client->HoldFetches(true);
    config->Initialize();
    config->FetchAndActivate();
    EXPECT_EQ(Lines().back(), "log: Remote Config fetch already in progress");
    // The call was turned away before it reached the client, not merely ignored by it.
    EXPECT_EQ(client->FetchCount(), 1u);
    client->HoldFetches(false);
    ASSERT_TRUE(StepUntil([&] { return config->IsInitialized(); }));
    EXPECT_TRUE(config->IsFetchCompleted());
}

TEST_F(RemoteConfigTest, AFetchThatCannotStartInitializesAndStaysFetching) {
    // The exception comes out of starting the fetch, inside Initialize, so no callback will follow
    // and the client counts no fetch.
    client->ThrowOnNextFetch("service unavailable");
    config->Initialize();
    // No frame has been stepped: Initialize itself handles the exception and raises the flag, and
    // code waiting for it is not stuck.
    EXPECT_TRUE(config->IsInitialized()) << "at once: the start-up goes on";
    EXPECT_FALSE(config->IsFetchCompleted());
    EXPECT_EQ(Lines().back(), "error: Remote Config initialization failed: service unavailable");
    // The mark for a running fetch stays set after the exception, so this call returns early and
    // the count below remains 0.
    config->FetchAndActivate();
    EXPECT_EQ(Lines().back(), "log: Remote Config fetch already in progress");
    EXPECT_EQ(client->FetchCount(), 0u);
}

// The parameters are shared pointers taken by value. Their copies live in the coroutine's frame
// and keep asset and counters alive however long it stays suspended.
Engine::Routine WaitForRemote(std::shared_ptr<RemoteConfig> config, std::shared_ptr<int> frame,
                              std::shared_ptr<int> resumedAt) {
    // Named: g++ 12 destroys captures of a temporary in a co_yield operand twice.
    auto ready = std::make_shared<const Engine::WaitUntil>([config] { return config->IsInitialized(); });
    // Suspends here until the condition holds; the line after it then notes the frame in which the
    // coroutine came back.
    co_yield ready;
    *resumedAt = *frame;
}

TEST_F(RemoteConfigTest, TheCompletionOnTheClientsThreadReleasesAFrameLoopWaitWithinAFrame) {
    client->HoldFetches(true);
    auto frame = std::make_shared<int>(0);
    auto resumedAt = std::make_shared<int>(-1);
    auto* runner = Engine::GameObject::Create("waiter")->AddComponent<Runner>();
    config->Initialize();
    runner->StartCoroutine(WaitForRemote(config, frame, resumedAt));
    // The counter moves on after each step, so during a step it holds that frame's number. Frames
    // 0 to 4 run here with the fetch held, and -1 means the coroutine has not resumed.
    for (; *frame < 5; ++*frame)
        app->Step(kFrame);
    EXPECT_EQ(*resumedAt, -1);

    client->HoldFetches(false);
    ASSERT_TRUE(client->WaitIdle(2000ms));
    // True without a frame in between, which shows that the flag is raised on the client's thread
    // and not by the frame loop.
    ASSERT_TRUE(config->IsInitialized());
    const int flagged = *frame;
    app->Step(kFrame);
    // Resumed in the very next frame, number 5, and not one later.
    EXPECT_EQ(*resumedAt, flagged);
}

TEST_F(RemoteConfigTest, TheCompletionOutlivesAnAssetDestroyedBeforeIt) {
    client->HoldFetches(true);
    config->Initialize();
    // Gives up the test's ownership while the fetch is still held. The completion therefore has to
    // work without relying on this owner.
    config.reset();
    client->HoldFetches(false);
    Settle();
    EXPECT_EQ(Lines().back(), "log: Remote Config initialization completed");
}

TEST_F(RemoteConfigTest, ExperimentValuesAreTheActiveKeysBeginningWithExp) {
    // The prefix has to stand at the beginning and in lower case: "my_exp_a" and "Exp_b" are left
    // out, while the bare "exp_" is kept.
    client->ReplaceValues(
        {{"exp_color", "blue"}, {"exp_", "x"}, {"core", "{}"}, {"my_exp_a", "no"}, {"Exp_b", "no"}});
    EXPECT_TRUE(config->GetExperimentValues().empty());
    InitializeAndSettle();
    EXPECT_EQ(config->GetExperimentValues(), (Values{{"exp_", "x"}, {"exp_color", "blue"}}));
}

TEST_F(RemoteConfigTest, OverridesWinOnlyWhileTheDebuggerIsEnabled) {
    using TessorinSDK::Debugger::DebuggerUtilities;
    using TessorinSDK::Debugger::RemoteConfigOverrideManager;
    client->ReplaceValues({{"lives", "5"}});
    // Set while the debugger is off: the override is remembered for later but changes no read
    // until the debugger is enabled.
    RemoteConfigOverrideManager::SetLocalOverride<std::string>("lives", "42");

    // Held, so the reads below come before the fetch ends however the threads are scheduled.
    client->HoldFetches(true);
    config->Initialize();
    EXPECT_FALSE(RemoteConfigOverrideManager::IsInitialized()) << "the store stays unloaded while off";
    EXPECT_EQ(config->GetValue<int32_t>("lives", 1), 1) << "not ready, override ignored";
    client->HoldFetches(false);
    Settle();
    EXPECT_EQ(config->GetValue<int32_t>("lives", 1), 5);

    DebuggerUtilities::SetDebuggerEnabled(true);
    // Uses a fresh asset, because Initialize is where the override store gets loaded, as the check
    // after it shows.
    config = Engine::ScriptableObject::CreateInstance<RemoteConfig>();
    client->HoldFetches(true);
    config->Initialize();
    EXPECT_TRUE(RemoteConfigOverrideManager::IsInitialized());
    // Without an override this read would answer 1, as it did above. The override applies even
    // though nothing has been fetched.
    EXPECT_EQ(config->GetValue<int32_t>("lives", 1), 42) << "before the fetch ended";
    EXPECT_EQ(config->GetValue<std::string>("lives"), "42");
    client->HoldFetches(false);
    Settle();
    EXPECT_EQ(config->GetValue<int64_t>("lives"), 42);
    // "42" is no boolean, so the read falls back to the remote "5", which is none either, and ends
    // at the default. The failed conversion logs one warning of its own.
    EXPECT_FALSE(config->GetValue<bool>("lives", false)) << "not convertible: the normal path, which fails";
    EXPECT_EQ(Count("warning: Failed to convert override value for key lives"), 1);
    // Neither an override nor a remote value exists for this key.
    EXPECT_EQ(config->GetValue<int32_t>("other", 3), 3);
}

TEST_F(RemoteConfigTest, OverridableRemoteConfigAnswersAsRemoteConfig) {
    client->ReplaceValues({{"title", "Bolts"}, {"big", "5000000000"}, {"word", "abc"}});
    auto overridable = Engine::ScriptableObject::CreateInstance<TessorinSDK::OverridableRemoteConfig>();
    // Reads go through the base class, so this checks that its typed reads reach the derived
    // class's values and follow the same conversion rules.
    TessorinSDK::RemoteConfigBase& base = *overridable;
    EXPECT_EQ(base.GetValue<std::string>("title", "d"), "d");
    overridable->Initialize();
    ASSERT_TRUE(StepUntil([&] { return overridable->IsInitialized(); }));
    EXPECT_EQ(base.GetValue<std::string>("title"), "Bolts");
    EXPECT_EQ(base.GetValue<int32_t>("big"), 705032704);
    EXPECT_EQ(base.GetValue<float>("word", 0.5f), 0.5f);
    EXPECT_EQ(Lines().back(),
              "error: Failed to get Remote Config value for key word: 'abc' is not a finite number");
}

// A protobuf Value stores any number as a double, so whether it was meant as an integer has to be
// worked out from the number itself.
google::protobuf::Value Number(double x) {
    google::protobuf::Value value;
    value.set_number_value(x);
    return value;
}

TEST(RemoteVariableTest, FromProtoKeepsBoolsTextsAndWholeNumbersAsIntegers) {
    google::protobuf::Value yes, text, null, list, structure;
    yes.set_bool_value(true);
    text.set_string_value("s");
    null.set_null_value(google::protobuf::NULL_VALUE);
    list.mutable_list_value()->add_values()->set_number_value(1);
    (*structure.mutable_struct_value()->mutable_fields())["a"] = Number(1);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // A number barely past a whole one, away from zero, counts as whole: 3.0000001 gives 3 and
    // -2.0000004 gives -2. One just short of it, 2.9999999, stays a float. Whole numbers outside
    // 32 bits are clamped to the nearest limit. Null, lists, structures and an unset value all
    // become the empty kind.
    const std::pair<google::protobuf::Value, RemoteValue> cases[] = {
        {yes, true},
        {Number(7), int32_t{7}},
        {Number(7.5), 7.5f},
        {Number(3.0000001), int32_t{3}},
        {Number(-2.0000004), int32_t{-2}},
        {Number(2.9999999), 2.9999999f},
        {Number(-0.5), -0.5f},
        {Number(1e12), kMax},
        {Number(-1e12), kMin},
        {text, std::string("s")},
        {null, std::monostate{}},
        {list, std::monostate{}},
        {structure, std::monostate{}},
        {google::protobuf::Value(), std::monostate{}},
    };
    for (const auto& [value, expected] : cases) {
        const auto variable = RemoteVariable::FromProto("key", value);
        EXPECT_EQ(variable.Key(), "key");
        // Comparing variants compares the kind as well, so an integer 3 does not pass for a float
        // 3.
        EXPECT_EQ(variable.Value(), expected) << value.ShortDebugString();
    }
}

TEST(RemoteVariableTest, ValueTextIsEachKindsOwnText) {
    // Booleans are written with a capital letter, a float in its short form, so 0.1f is "0.1" and
    // not a longer expansion, and the empty kind as no text.
    const std::pair<RemoteValue, const char*> cases[] = {{true, "True"},        {false, "False"},
                                                         {int32_t{-42}, "-42"}, {7.5f, "7.5"},
                                                         {0.1f, "0.1"},         {std::string("s t"), "s t"},
                                                         {std::monostate{}, ""}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TessorinSDK::RemoteValueText(value), text);
}

TEST_F(RemoteConfigTest, GameVariablesKeepTheirTypeOrderAndEarlierValues) {
    EXPECT_TRUE(config->GetAllGameValues().Empty());
    // Taken while the list is empty and kept as a reference, so that the end of the test can show
    // it follows later changes.
    const auto& live = config->GetAllGameValues();
    google::protobuf::Value three = Number(3), offer, null;
    offer.set_string_value("offer-a");
    null.set_null_value(google::protobuf::NULL_VALUE);
    config->InitGameVariables({RemoteVariable::FromProto("lives", three),
                               RemoteVariable::FromProto("exp_offer_first", offer),
                               RemoteVariable("exp_offer_second", std::string("offer-b")),
                               RemoteVariable::FromProto("gone", null)});

    EXPECT_TRUE(config->HasGameValue("lives"));
    EXPECT_FALSE(config->HasGameValue("Lives"));
    EXPECT_EQ(config->GetGameValue<int32_t>("lives", -1), 3);
    // The stored kind has to match the requested one; 3 is not converted to 3.0f and the default
    // comes back.
    EXPECT_EQ(config->GetGameValue<float>("lives", -1.0f), -1.0f) << "a stored integer is not a float";
    EXPECT_EQ(config->GetGameValue<std::string>("gone", "def"), "def");
    // A null variable keeps its key without a value, so it exists although reading it gives the
    // default.
    EXPECT_TRUE(config->HasGameValue("gone"));
    // Both offers contain this text, and the one that arrived first wins.
    EXPECT_EQ(config->GetGameValueWithPartialKey<std::string>("exp_offer"), "offer-a");
    // The text may stand anywhere in the key, not just at its beginning.
    EXPECT_EQ(config->GetGameValueWithPartialKey<std::string>("second"), "offer-b");
    EXPECT_EQ(config->GetGameValueWithPartialKey<std::string>("OFFER"), "") << "case-sensitive";
    EXPECT_EQ(config->GetGameValueWithPartialKey<int32_t>("live"), 3);

    // A later reply that omits a variable leaves it; one that repeats it replaces it in place.
    config->InitGameVariables(
        {RemoteVariable("exp_offer_first", std::string("offer-c")), RemoteVariable("coins", int32_t{10})});
    EXPECT_EQ(config->GetGameValue<int32_t>("lives"), 3);
    // Replacing in place keeps the first position, so the partial search still finds this key
    // before "exp_offer_second". Moved to the end, it would lose to "offer-b".
    EXPECT_EQ(config->GetGameValueWithPartialKey<std::string>("exp_offer"), "offer-c");
    std::vector<std::string> keys;
    for (const auto& [key, value] : live.Items())
        keys.push_back(key);
    // Order of arrival, with the new key last; "gone" keeps its place despite having no value.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"lives", "exp_offer_first", "exp_offer_second", "gone", "coins"}))
        << "the view taken first shows later replies";

    // The base class works by itself: with no variables at all, a partial search answers the
    // type's default value.
    TessorinSDK::RemoteConfigBase base;
    EXPECT_TRUE(base.GetAllGameValues().Empty());
    EXPECT_EQ(base.GetGameValueWithPartialKey<std::string>("exp"), "");
}

} // namespace
