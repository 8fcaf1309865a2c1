// The platform event queue: events kept in the preference store while the client cannot send,
// sent one at a time and in order once it can, kept after a failed upload; the upload itself
// (common parameters, the token, failure texts); and the event schemas with their conversions.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Engine/Resources.h"
#include "EventsTesting.h"
#include "Externals/Reachability.h"
#include "LoopbackServers.h"
#include "api/transport/HttpTransport.h"
#include "core/analytics/PlatformEventJson.h"

namespace {

using nlohmann::ordered_json;
using TessorinSDK::Analytics;
using TessorinSDK::PlatformEventData;
using TessorinSDK::PlatformValue;

// Two routes to the endpoint are tested here. Upload calls the client directly and bypasses the
// queue, while analytics->LogEvent appends to the queue and wakes a pass that works through it.
// StoredQueue reads the persisted copy, so a test can compare it with the queue in memory.
class EventQueueTest : public EventsTesting::EventsTest {
protected:
    // The client's upload with its outcome: empty when it succeeded.
    std::optional<std::string> Upload(const ordered_json& event) {
        // The callbacks write to these locals by reference, so frames are stepped here until one
        // of them has run. A wait that runs out also leaves error empty; only the failed
        // expectation tells that apart from a success.
        bool done = false;
        std::optional<std::string> error;
        client->LogEvent(
            event, [&] { done = true; },
            [&](const std::string& e) {
                error = e;
                done = true;
            });
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return error;
    }
    // The stored form is encoded twice: a JSON array of strings, each holding the text of one
    // event. A key that was never written reads as "[]", an empty queue.
    std::vector<std::string> StoredQueue() const {
        return ordered_json::parse(Engine::PlayerPrefs::GetString(Analytics::QUEUE_PREFS_KEY, "[]"))
            .get<std::vector<std::string>>();
    }
};

TEST_F(EventQueueTest, EventsQueuedOfflineSurviveARestartAndGoOutOnceInOrder) {
    // Going offline before start-up makes the start-up events wait as well, so the store later
    // holds four: session start, first launch, hint and undo. That puts the hint at index 2.
    Externals::Reachability::SetReachable(false);
    StartUpAndWaitForStatus();
    analytics->LogEvent("puzzle_hint", PlatformEventData{{"hint", 1}}, false);
    analytics->LogEvent("puzzle_undo", PlatformEventData{{"undo", 2}}, false);
    for (int i = 0; i < 20; ++i)
        app->Step(kFrame);
    SettleTransfers();
    EXPECT_TRUE(server.Events().Messages().empty()) << "nothing is sent while offline";
    auto stored = StoredQueue();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(ordered_json::parse(stored[2])["event"], "puzzle_hint");
    // A stored text that is not JSON is sent as a message of its own.
    stored.push_back("not json");
    // The outer array must stay valid JSON, or the whole queue would be unreadable; only the fifth
    // element's own text fails to parse.
    Engine::PlayerPrefs::SetString(Analytics::QUEUE_PREFS_KEY, ordered_json(stored).dump());

    // A new analytics object reads the same store.
    auto restarted = Engine::ScriptableObject::CreateInstance<Analytics>();
    // The schema list has to be set before Initialize, which loads both the schema files and the
    // stored queue.
    restarted->_eventSchemaJsonFiles = EventsTesting::ShippedSchemaFiles();
    root->_analytics = restarted;
    restarted->Initialize(root);
    ASSERT_EQ(restarted->EventQueue().size(), 5u);
    Externals::Reachability::SetReachable(true);
    for (int i = 0; i < 20; ++i)
        app->Step(kFrame);
    SettleTransfers();
    EXPECT_TRUE(server.Events().Messages().empty()) << "a pass starts only when an event is logged";

    restarted->LogEvent("puzzle_redo", PlatformEventData{}, false);
    ASSERT_TRUE(
        StepUntil([&] { return restarted->EventQueue().empty() && !restarted->IsProcessingQueue(); }));
    // These extra frames would expose a second sending of an event that was already delivered.
    for (int i = 0; i < 20; ++i)
        app->Step(kFrame);
    SettleTransfers();
    // The empty name in fifth place belongs to the plain text, which has no "event" field to take
    // a name from.
    EXPECT_EQ(MessageNames(), (std::vector<std::string>{"session_start", "first_launch", "puzzle_hint",
                                                        "puzzle_undo", "", "puzzle_redo"}))
        << "once each, oldest first";
    EXPECT_EQ(Messages()[4]["message"], "not json");
    EXPECT_EQ(Messages()[2]["hint"], 1);
    EXPECT_TRUE(StoredQueue().empty());
}

TEST_F(EventQueueTest, AFailedUploadStaysQueuedForTheNextPass) {
    StartUpAndWaitForStatus();
    // The fault is in place before any further frame runs, so the session start meets it as well.
    // Three events are waiting and the pass goes on to the next one after a failure, so each event
    // uses up one fault.
    server.AddFault(Sandbox::kEventsPath, Sandbox::Fault::Status(500, 3));
    analytics->LogEvent("puzzle_hint", PlatformEventData{{"hint", 1}}, false);
    // Waiting for an empty queue would never finish here, since failed events stay in it; the end
    // of the pass is the signal to look for.
    ASSERT_TRUE(StepUntil([&] { return !analytics->IsProcessingQueue(); }));
    EXPECT_EQ(analytics->EventQueue().size(), 3u) << "session start, first launch and the hint stay";
    EXPECT_EQ(StoredQueue().size(), 3u);

    // This event wakes the second pass but joins at the back, so the three kept events leave first
    // and the original order holds.
    analytics->LogEvent("puzzle_undo", PlatformEventData{}, false);
    ASSERT_TRUE(
        StepUntil([&] { return analytics->EventQueue().empty() && !analytics->IsProcessingQueue(); }));
    EXPECT_EQ(MessageNames(),
              (std::vector<std::string>{"session_start", "first_launch", "puzzle_hint", "puzzle_undo"}));
}

TEST_F(EventQueueTest, APassStopsWhenTheNetworkGoesAndKeepsTheRest) {
    StartUpAndWaitForStatus();
    analytics->LogEvent("puzzle_hint", PlatformEventData{}, false);
    // The wait ends once the server has the first message. Dropping the network then ends the pass
    // between uploads: 3 queued, 1 answered and removed, 2 left in memory and in the store.
    ASSERT_TRUE(StepUntil([&] { return server.Events().Messages().size() == 1; }));
    Externals::Reachability::SetReachable(false);
    ASSERT_TRUE(StepUntil([&] { return !analytics->IsProcessingQueue(); }));
    EXPECT_EQ(server.Events().Messages().size(), 1u);
    EXPECT_EQ(analytics->EventQueue().size(), 2u) << "the answered one is removed, the others wait";
    EXPECT_EQ(StoredQueue().size(), 2u);
}

// An event does not send in the frame that logs it (a won level's frame carries its score report
// and tracked event already): the pass starts a frame later.
TEST_F(EventQueueTest, ThePassStartsTheFrameAfterTheEventThatWakesIt) {
    StartUpAndWaitForStatus();
    // A pass still running from start-up would raise the sent count by itself, so it must be over
    // before the count is taken.
    ASSERT_TRUE(StepUntil([&] { return !analytics->IsProcessingQueue(); }));
    auto& transport = TessorinApi::HttpTransport::Current();
    const uint64_t sent = transport.SentCount();
    analytics->LogEvent("puzzle_hint", PlatformEventData{}, false);
    // The pass counts as running as soon as LogEvent returns, before anything is sent, so a caller
    // can begin waiting for its end right after logging.
    EXPECT_TRUE(analytics->IsProcessingQueue());
    EXPECT_EQ(transport.SentCount(), sent) << "nothing leaves in the frame that logs the event";
    ASSERT_TRUE(
        StepUntil([&] { return analytics->EventQueue().empty() && !analytics->IsProcessingQueue(); }));
    EXPECT_EQ(MessageNames().back(), "puzzle_hint");
}

// An endpoint that takes the request and never answers holds the pass 5 s of game time, no longer.
TEST_F(EventQueueTest, AnUnansweredUploadIsGivenUpAfterFiveSecondsAndStaysQueued) {
    LoopbackTesting::LoopbackServer silent(
        [](LoopbackTesting::Connection& connection) { connection.ReadHead(); });
    api->_default_settings.eventsEndpointUrl = silent.BaseUrl() + "/events";
    StartUpAndWaitForStatus();
    analytics->LogEvent("puzzle_hint", PlatformEventData{}, false);
    ASSERT_TRUE(analytics->IsProcessingQueue());
    const float started = Engine::Time::GameTime();
    // The limit counts game time, so frames drive it and no real waiting is needed. 400 frames of
    // 0.05 s allow 20 s, enough for three uploads of 5 s, and bound the loop if the pass never
    // ends.
    for (int i = 0; i < 400 && analytics->IsProcessingQueue(); ++i)
        app->Step(0.05f);
    EXPECT_FALSE(analytics->IsProcessingQueue());
    // Three uploads, each given up after 50 steps of 0.1 s.
    EXPECT_GE(Engine::Time::GameTime() - started, 14.9f);
    EXPECT_LE(Engine::Time::GameTime() - started, 15.5f);
    EXPECT_EQ(analytics->EventQueue().size(), 3u);
}

TEST_F(EventQueueTest, TheEventsOwnValuesReplaceTheCommonOnes) {
    StartUpAndWaitForStatus();
    EXPECT_EQ(Upload(ordered_json{{"event", "custom"}, {"user_id", "mine"}, {"level", 4}}), std::nullopt);
    // The event above leaves its type to be filled in from its name; this one brings its own
    // event_type, which must win over the name.
    EXPECT_EQ(Upload(ordered_json{{"event", "typed"}, {"event_type", "own"}}), std::nullopt);
    bool done = false;
    client->LogEvent(
        std::string("plain words"), [&] { done = true; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return done; }));

    const auto messages = Messages();
    // Only the three direct uploads have arrived. The start-up events are still queued, because
    // nothing was logged through analytics to wake a pass.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]["user_id"], "mine");
    EXPECT_EQ(messages[0]["event_type"], "custom") << "the event's name is its type";
    EXPECT_EQ(messages[0]["level"], 4);
    EXPECT_EQ(messages[0]["session_id"], Tracker()->SessionId());
    EXPECT_EQ(messages[0]["idfv"], "set-1");
    std::vector<std::string> keys;
    // ordered_json iterates in insertion order, so comparing key lists checks position as well as
    // presence. "user_id" keeps its common place although its value was replaced, while "event"
    // and "level" are not common keys and come last.
    for (const auto& [key, value] : messages[0].items())
        keys.push_back(key);
    const std::vector<std::string> common = {"session_id",
                                             "package_id",
                                             "game_version",
                                             "sdk_version",
                                             "idfa",
                                             "idfv",
                                             "user_id",
                                             "event_type",
                                             "operating_system",
                                             "operating_system_version",
                                             "is_limited_ad_tracking",
                                             "country",
                                             "city",
                                             "device_language",
                                             "mobile_brand_name",
                                             "mobile_marketing_name",
                                             "user_properties",
                                             "user_experiments",
                                             "event",
                                             "level"};
    EXPECT_EQ(keys, common) << "common keys in their order, then the event's new ones";
    EXPECT_EQ(messages[1]["event_type"], "own");
    EXPECT_EQ(messages[2]["message"], "plain words");
    const auto request = server.RequestsTo(Sandbox::kEventsPath).front();
    EXPECT_EQ(request.Header("Content-Type"), std::optional<std::string>("application/json"));
    EXPECT_TRUE(ordered_json::parse(request.body)["message"].is_string()) << "the event travels as text";
}

TEST_F(EventQueueTest, FailedUploadsReportTheCodeTheErrorAndTheBodyOrThatNoneCameBack) {
    StartUpAndWaitForStatus();
    // In body, nullopt means there was no body at all and an empty string means one of zero
    // length; the two give different error texts. A null response means that no "Response" line is
    // expected.
    struct Case {
        const char* name;
        std::optional<std::string> body;
        int status;
        const char* response;
        bool reset = false;
    };
    const Case cases[] = {
        {"empty body", std::string(), 500, nullptr},
        // The connection dropped before any reply: no status line and no body at all.
        {"no reply", std::nullopt, 0, "\nResponse: No response body", true},
        {"with a body", std::string("busy"), 503, "\nResponse: busy"},
        {"with a body that tries a line of its own", std::string("busy\r\n[error] forged"), 503,
         "\nResponse: busy\r\n[error] forged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox::Fault fault = c.reset ? Sandbox::Fault::Reset() : Sandbox::Fault::Status(c.status);
        fault.body = c.body;
        server.AddFault(Sandbox::kEventsPath, fault);
        // Clearing the log for each case lets the check at the end demand exactly one error line.
        logs.Clear();
        const auto error = Upload(ordered_json{{"event", "custom"}});
        ASSERT_TRUE(error.has_value());
        const std::string head = "[LogEvent] Error: HTTP/" + std::to_string(c.status) + " ";
        // rfind with position 0 can match only at the start, so this is a prefix test; for status
        // 503 the prefix is "[LogEvent] Error: HTTP/503 ".
        EXPECT_EQ(error->rfind(head, 0), 0u) << *error;
        EXPECT_GT(error->size(), head.size()) << "the transport's error follows";
        if (c.response) {
            EXPECT_EQ(error->substr(error->size() - std::strlen(c.response)), c.response);
        } else {
            EXPECT_EQ(error->find("Response"), std::string::npos) << *error;
        }
        // In the log the body is escaped, so only the line's own break before "Response: " starts a
        // line; the callback gets the text as built.
        const std::string logged = c.body && !c.body->empty()
                                       ? error->substr(0, error->find("\nResponse: ")) +
                                             "\nResponse: " + Engine::EscapeForLog(*c.body)
                                       : *error;
        // For "busy\r\n[error] forged" the expected line is the error text cut at "\nResponse: "
        // and rejoined with the escaped body. Empty and absent bodies have nothing to escape, so
        // there the log and the callback text agree.
        EXPECT_EQ(logs.Messages(Engine::LogLevel::Error),
                  std::vector<std::string>{"[TessorinApi] " + logged});
    }
}

TEST_F(EventQueueTest, AMissingOrWrongTokenIsRefused) {
    StartUpAndWaitForStatus();
    // An empty token does not stop the request: like the wrong one, it gets as far as a 401
    // answer. The setting is changed after start-up, so the upload has to read it afresh on each
    // call.
    for (const char* token : {"", "guess"}) {
        SCOPED_TRACE(token);
        core->_settings.analyticsToken = token;
        const auto error = Upload(ordered_json{{"event", "custom"}});
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->rfind("[LogEvent] Error: HTTP/401 ", 0), 0u) << *error;
        EXPECT_NE(error->find("\nResponse: "), std::string::npos);
    }
    EXPECT_TRUE(server.Events().Messages().empty());
    core->_settings.analyticsToken = "sandbox-events";
    EXPECT_EQ(Upload(ordered_json{{"event", "custom"}}), std::nullopt);
    EXPECT_EQ(server.Events().Messages().size(), 1u);
}

// Schema files in a data folder of the test's own.
class EventSchemaTest : public SdkTesting::SdkTest {
protected:
    // The analytics object is not initialised here. Tests first write their schema files or a
    // stored queue and then call Initialize themselves, and one of them logs an event before that.
    // The fixture's address in the folder name keeps two live fixtures of one process apart.
    EventSchemaTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("event-schemas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder / "schemas");
        Engine::Resources::SetRoot(folder);
        root = MakeRoot({}, {}, false);
        analytics = root->_analytics;
    }
    ~EventSchemaTest() override {
        // The resource root is moved off the folder before the folder is deleted, so no lookup
        // points at a directory that is gone.
        Engine::Resources::SetRoot({});
        std::filesystem::remove_all(folder);
    }
    // The temporary stream closes at the end of its statement, so the file is complete before
    // anything reads it. The name is registered without ".json", and the order of calls decides
    // which of two schemas for the same event is kept.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / "schemas" / (name + ".json")) << text;
        analytics->_eventSchemaJsonFiles.push_back("schemas/" + name);
    }
    ordered_json Record(size_t index) const { return ordered_json::parse(analytics->EventQueue().at(index)); }

    std::filesystem::path folder;
    TessorinSDK::TessorinMeta* root = nullptr;
    std::shared_ptr<Analytics> analytics;
};

TEST_F(EventSchemaTest, FaultyFilesAreSkippedWithTheirLinesAndTheRestApply) {
    // The parameters are deliberately not in alphabetical order, so the key order checked later
    // can come only from the schema. Only this file and "bare" are usable; they make up the two
    // loaded schemas.
    Write("typed", R"({"event_name":"typed","event_type":"kind","trigger":"t","parameters":[
        {"parameter":"b","type":"string"},{"parameter":"a","type":"INT","required":true},
        {"parameter":"c","type":"bool"},{"parameter":"d","type":"double"},{"parameter":"e","type":"enum"},
        {"parameter":"m","type":"int","required":true}]})");
    Write("bare", R"({"event_name":"bare","parameters":[]})");
    Write("again", R"({"event_name":"typed","parameters":[]})");
    // Content made of spaces counts as empty, and so does an event name made of spaces further
    // down.
    Write("blank", "   ");
    Write("list", "[1]");
    Write("nameless", R"({"event_type":"x"})");
    Write("emptyname", R"({"event_name":"  "})");
    Write("broken", "{oops");
    // This text is valid JSON, but "required" holds a string where a boolean is read. It fails
    // while the fields are converted and so gets a different message from "broken", which fails in
    // the parser.
    Write("badtype", R"({"event_name":"bad","parameters":[{"parameter":"x","required":"yes"}]})");
    analytics->_eventSchemaJsonFiles.push_back("schemas/missing");
    Engine::LogCapture log;
    analytics->Initialize(root);

    const auto lines = SdkTesting::SdkLines(log);
    auto has = [&](const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("warning: Duplicate event schema for 'typed' in again. Keeping first occurrence."));
    EXPECT_TRUE(has("error: Empty JSON content in blank"));
    EXPECT_TRUE(has("error: Invalid JSON structure in list: root is not an object"));
    EXPECT_TRUE(has("error: Missing required field 'event_name' in nameless"));
    EXPECT_TRUE(has("error: 'event_name' field is empty in emptyname"));
    EXPECT_TRUE(has("error: Malformed JSON in broken: "));
    EXPECT_TRUE(has("error: JSON parsing error in badtype: "));
    EXPECT_TRUE(has("log: Loaded 2 event schemas"));
    ASSERT_EQ(analytics->EventSchemas().size(), 2u);
    EXPECT_EQ(analytics->EventSchemas().at("typed").parameters.size(), 6u) << "the first one is kept";

    log.Clear();
    // Each value arrives in a form other than its schema type: true becomes "True" for a string,
    // "42" becomes 42 for INT, "1" becomes true for a bool and 2 becomes 2.0 for a double. "z" is
    // in no schema entry and is dropped.
    analytics->LogEvent("typed",
                        PlatformEventData{{"z", 1},
                                          {"m", std::string("abc")},
                                          {"c", std::string("1")},
                                          {"a", std::string("42")},
                                          {"e", std::string("3")},
                                          {"d", 2},
                                          {"b", true}},
                        false);
    const ordered_json typed = Record(0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : typed.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"b", "a", "c", "d", "e", "m", "event", "timestamp", "event_type"}))
        << "schema order, then the stamps";
    EXPECT_EQ(typed["b"], "True");
    EXPECT_EQ(typed["a"], 42);
    EXPECT_EQ(typed["c"], true);
    // The integer 2 and the floating 2.0 compare equal in nlohmann JSON, so the kind of number is
    // checked and not its value.
    EXPECT_TRUE(typed["d"].is_number_float());
    EXPECT_EQ(typed["e"], 3);
    EXPECT_EQ(typed["m"], "abc") << "a text that does not parse is kept";
    EXPECT_EQ(typed["event_type"], "kind");
    EXPECT_TRUE(std::regex_match(typed["timestamp"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    const auto typedLines = SdkTesting::SdkLines(log);
    EXPECT_NE(std::find(typedLines.begin(), typedLines.end(),
                        "warning: Event 'typed' has undefined parameters that will be ignored: z"),
              typedLines.end());

    log.Clear();
    // Missing required parameters bring a warning, not a refusal. This event still takes index 1
    // in the queue, which is why "bare" and "unknown" are read at 2 and 3.
    analytics->LogEvent("typed", PlatformEventData{{"b", std::string("x")}}, false);
    analytics->LogEvent("bare", PlatformEventData{{"x", 1}}, false);
    analytics->LogEvent("unknown", PlatformEventData{{"x", 1}, {"event", std::string("spoof")}}, false);
    const auto after = SdkTesting::SdkLines(log);
    EXPECT_NE(
        std::find(after.begin(), after.end(), "warning: Required parameter 'a' is missing for event 'typed'"),
        after.end());
    EXPECT_NE(
        std::find(after.begin(), after.end(), "warning: Required parameter 'm' is missing for event 'typed'"),
        after.end());
    // The timestamp cannot be predicted, so it is copied from the record itself, and the
    // comparison really tests the other keys and their order.
    EXPECT_EQ(Record(2), (ordered_json{{"event", "bare"}, {"timestamp", Record(2)["timestamp"]}}))
        << "an empty parameter list keeps only the stamps";
    EXPECT_EQ(Record(3),
              (ordered_json{{"x", 1}, {"event", "unknown"}, {"timestamp", Record(3)["timestamp"]}}))
        << "no schema: the caller's data, with its \"event\" overwritten in place";
}

TEST_F(EventSchemaTest, BeforeInitializationAndWithAnUnreadableStoredQueue) {
    Engine::LogCapture log;
    analytics->LogEvent("early", PlatformEventData{{"x", 1}}, false);
    EXPECT_EQ(SdkTesting::SdkLines(log).at(0), "warning: Attempted to validate event 'early' before "
                                               "Analytics initialization. Returning unvalidated data.");
    EXPECT_EQ(analytics->EventQueue().size(), 1u) << "queued all the same";

    Engine::PlayerPrefs::SetString(Analytics::QUEUE_PREFS_KEY, "{bad");
    auto fresh = Engine::ScriptableObject::CreateInstance<Analytics>();
    log.Clear();
    fresh->Initialize(root);
    // An unreadable store is reported and replaced by an empty queue, and Initialize goes on to
    // the schemas, as the warning checked last shows.
    EXPECT_TRUE(fresh->EventQueue().empty());
    const auto lines = SdkTesting::SdkLines(log);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.rfind("error: Failed to load event queue: ", 0) == 0;
                           }),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "warning: No event schema JSON files assigned"),
              lines.end());
}

TEST_F(EventSchemaTest, TheQueueKeepsTheNewestThousandEvents) {
    std::vector<std::string> stored;
    for (int i = 0; i < 1005; ++i)
        stored.push_back(ordered_json{{"event", "old"}, {"n", i}}.dump());
    // The store starts five events over the limit. Loading keeps n = 5 to 1004, which is 1000
    // events; logging one more drops n = 5, so n = 6 is at the front and the new event at index
    // 999.
    Engine::PlayerPrefs::SetString(Analytics::QUEUE_PREFS_KEY, ordered_json(stored).dump());
    analytics->Initialize(root);
    ASSERT_EQ(analytics->EventQueue().size(), Analytics::kMaxQueuedEvents);
    EXPECT_EQ(Record(0)["n"], 5) << "the oldest are dropped";

    analytics->LogEvent("new", PlatformEventData{}, false);
    ASSERT_EQ(analytics->EventQueue().size(), Analytics::kMaxQueuedEvents);
    EXPECT_EQ(Record(0)["n"], 6);
    EXPECT_EQ(Record(Analytics::kMaxQueuedEvents - 1)["event"], "new");
    // The trimmed queue is written back too; otherwise dropped events would return at the next
    // start.
    const auto kept = ordered_json::parse(Engine::PlayerPrefs::GetString(Analytics::QUEUE_PREFS_KEY));
    EXPECT_EQ(kept.size(), Analytics::kMaxQueuedEvents) << "the store holds no more";
}

TEST(EventParameterConversion, ValuesTakeTheSchemaTypeOrStayAsTheyAre) {
    struct Case {
        const char* type;
        PlatformValue in;
        PlatformValue out;
    };
    // "int" cuts toward zero (2.9 gives 2, -2.9 gives -2), while "enum" rounds halves to the even
    // neighbour (2.5 gives 2, 3.5 gives 4). A value that does not fit, such as 1 << 40 in 32 bits,
    // is kept. Type names ignore case, and a type without a conversion, such as "colour", leaves
    // the value alone.
    const Case cases[] = {
        {"int", std::string("42"), int32_t{42}},
        {"int", std::string(" -7 "), int32_t{-7}},
        {"int", std::string("abc"), std::string("abc")},
        {"int", 2.9, int32_t{2}},
        {"int", -2.9, int32_t{-2}},
        {"INT", true, int32_t{1}},
        {"int", int64_t{1} << 40, int64_t{1} << 40},
        {"int", std::monostate{}, std::monostate{}},
        {"double", int32_t{3}, 3.0},
        {"double", std::string("2.5"), 2.5},
        {"bool", std::string("1"), true},
        {"bool", std::string("TRUE"), true},
        {"bool", int32_t{0}, false},
        {"bool", std::string("yes"), std::string("yes")},
        {"string", true, std::string("True")},
        {"string", int32_t{7}, std::string("7")},
        {"string", TessorinSDK::PlatformTimestamp{1714566896, 0}, std::string("2024-05-01T12:34:56Z")},
        {"string", TessorinSDK::PlatformDuration{90, 500000000}, std::string("90.500s")},
        {"enum", std::string("3"), int32_t{3}},
        {"enum", 2.5, int32_t{2}},
        {"enum", 3.5, int32_t{4}},
        {"array", std::string("x"), std::string("x")},
        {"colour", int32_t{5}, int32_t{5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + TessorinSDK::PlatformValueText(c.in));
        // The comparison covers the type held as well as the number, which is why the table spells
        // out int32_t{42} or 3.0.
        EXPECT_EQ(Analytics::ConvertParameterValue(c.in, c.type), c.out);
    }
}

} // namespace
