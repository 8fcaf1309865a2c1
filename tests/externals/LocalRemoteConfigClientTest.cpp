/*
 * Exercises the local remote-config client from strict text parsing up to storage on disk. Values
 * pass through three stages: what the service holds, what a fetch has taken from it, and what an
 * activation has made readable. Completions run on a worker thread, so the tests wait on a future
 * before they look at results. Activated values are stored in the data directory, and a test plays
 * a second run by starting a new Application on the same directory. The last tests cover the
 * default client and the loading of device profiles.
 */
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/DeviceProfile.h"
#include "Externals/LocalRemoteConfigClient.h"

namespace {

using Externals::LocalRemoteConfigClient;
using Externals::RemoteConfigValueError;
using namespace std::chrono_literals;
using Values = std::map<std::string, std::string>;

// What one completion reported, and on which thread.
struct Outcome {
    bool success = false;
    std::string error;
    std::thread::id thread;
};

// Carries one result from the worker thread to the test thread. It serves a single call: a promise
// can be set once, and its future can be read once.
class Completion {
public:
    // The returned function holds a bare pointer to this object, so the object has to live until
    // the function has run.
    Externals::RemoteConfigClient::Completion Callback() {
        return [this](bool success, const std::string& error) {
            _promise.set_value({success, error, std::this_thread::get_id()});
        };
    }
    // Waits up to the given time and leaves the result in place for Get.
    bool Arrives(std::chrono::milliseconds within = 2000ms) {
        return _future.wait_for(within) == std::future_status::ready;
    }
    // Blocks until the result is there, and uses it up.
    Outcome Get() { return _future.get(); }

private:
    std::promise<Outcome> _promise;
    // Declared after the promise it is taken from, because members are initialised in that order.
    std::future<Outcome> _future = _promise.get_future();
};

// Makes the asynchronous fetch synchronous. Get waits for the callback, so done is not destroyed
// while the callback may still need it.
Outcome Fetch(LocalRemoteConfigClient& client) {
    Completion done;
    client.Fetch(0, done.Callback());
    EXPECT_TRUE(done.Arrives());
    return done.Get();
}

Outcome Activate(LocalRemoteConfigClient& client) {
    Completion done;
    client.Activate(done.Callback());
    EXPECT_TRUE(done.Arrives());
    return done.Get();
}

// Gives an empty directory at each call. Removing it first matters for the tests that loop, since
// they ask for the same name again in each round.
std::filesystem::path ScratchDir(const std::string& name) {
    auto dir = std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Creates missing parent directories first, which nested paths such as
// data/remote_config/defaults.json need. Binary mode keeps the bytes as given.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class LocalRemoteConfigClientTest : public ::testing::Test {
protected:
    LocalRemoteConfigClientTest() { Engine::Debug::SetStderrEnabled(false); }
    ~LocalRemoteConfigClientTest() override { Engine::Debug::SetStderrEnabled(true); }
    // Replaces the Application, which is how the tests begin a new run. The old one is destroyed
    // before the new one is built. Options come in by value, so the caller can use its own copy
    // again.
    void Start(Engine::ApplicationOptions options = {}) {
        app.reset();
        app = std::make_unique<Engine::Application>(std::move(options));
    }
    // A test that never calls Start runs in this one, which has default options.
    std::unique_ptr<Engine::Application> app = std::make_unique<Engine::Application>();
};

// Letter case does not matter, but the whole text must be one of the known words. Nothing is
// trimmed and no prefix is enough: "t" is accepted and "tru" is not.
TEST(LocalRemoteConfigParsing, TruthValues) {
    const std::pair<const char*, bool> accepted[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {"1", true},      {"yes", true},
        {"On", true},   {"t", true},    {"Y", true},    {"false", false}, {"FALSE", false},
        {"0", false},   {"no", false},  {"OFF", false}, {"f", false},     {"n", false}};
    for (const auto& [text, value] : accepted)
        EXPECT_EQ(LocalRemoteConfigClient::ParseBool(text), value) << text;
    for (const char* text : {"", " true", "true ", "2", "-1", "tru", "yess", "nope", "maybe"})
        EXPECT_THROW(LocalRemoteConfigClient::ParseBool(text), RemoteConfigValueError) << "'" << text << "'";
}

// Covers both ends of the 64-bit range. 9223372036854775807 is the largest value, and one more
// must be refused rather than wrapped or clamped.
TEST(LocalRemoteConfigParsing, WholeNumbers) {
    const std::pair<const char*, int64_t> accepted[] = {{"0", 0},
                                                        {"42", 42},
                                                        {"-7", -7},
                                                        {"+7", 7},
                                                        {"007", 7},
                                                        {"5000000000", 5000000000LL},
                                                        {"9223372036854775807", INT64_MAX},
                                                        {"-9223372036854775808", INT64_MIN}};
    for (const auto& [text, value] : accepted)
        EXPECT_EQ(LocalRemoteConfigClient::ParseInt64(text), value) << text;
    // Forms that are numbers in other notations, such as "1e3" and "0x10", are refused here as
    // well, though ParseDouble takes "1e3" as 1000.
    for (const char* text : {"", "abc", "4.5", "1e3", "0x10", " 1", "1 ", "+", "-", "+-1", "--1", "1-",
                             "9223372036854775808", "-9223372036854775809", "true"})
        EXPECT_THROW(LocalRemoteConfigClient::ParseInt64(text), RemoteConfigValueError) << "'" << text << "'";
}

TEST(LocalRemoteConfigParsing, Numbers) {
    const std::pair<const char*, double> accepted[] = {{"0", 0.0},      {"1.5", 1.5},  {"-2", -2.0},
                                                       {"+3.25", 3.25}, {"1e3", 1000}, {"2.5E-1", 0.25},
                                                       {".5", 0.5},     {"7", 7.0}};
    for (const auto& [text, value] : accepted)
        EXPECT_DOUBLE_EQ(LocalRemoteConfigClient::ParseDouble(text), value) << text;
    // The C library's strtod would take "inf", "nan" and "0x1p3", skip a leading space and stop
    // quietly at the x in "1.5x". The parser has to refuse all of these, and "1e999" too, which is
    // too large for a double.
    for (const char* text :
         {"", "abc", "1,5", "1.5x", " 1", "1 ", "inf", "-inf", "nan", "infinity", "1e999", "+-1", "0x1p3"})
        EXPECT_THROW(LocalRemoteConfigClient::ParseDouble(text), RemoteConfigValueError)
            << "'" << text << "'";
}

// Follows "count" through the stages. It is 3 when fetched and then set to 4 at the service, yet
// activation yields 3. The second fetch and activation bring the 4.
TEST_F(LocalRemoteConfigClientTest, FetchedValuesBecomeActiveOnlyOnActivationOnTheWorkerThread) {
    LocalRemoteConfigClient client(Values{{"greeting", "hello"}, {"count", "3"}});
    EXPECT_TRUE(client.ActiveKeys().empty());

    const Outcome fetched = Fetch(client);
    EXPECT_TRUE(fetched.success);
    EXPECT_EQ(fetched.error, "");
    EXPECT_NE(fetched.thread, std::this_thread::get_id());
    EXPECT_TRUE(client.ActiveKeys().empty()) << "fetched, not yet active";

    client.SetValue("count", "4"); // after the fetch: seen only by the next one
    const Outcome activated = Activate(client);
    EXPECT_TRUE(activated.success);
    EXPECT_NE(activated.thread, std::this_thread::get_id());
    // The keys come back sorted, not in the order they were given.
    EXPECT_EQ(client.ActiveKeys(), (std::vector<std::string>{"count", "greeting"}));
    EXPECT_EQ(client.GetString("greeting"), "hello");
    EXPECT_EQ(client.GetInt64("count"), 3);

    Fetch(client);
    Activate(client);
    EXPECT_EQ(client.GetInt64("count"), 4);
}

// A read never falls back to a default: a missing key, or text that does not parse as the type
// asked for, throws.
TEST_F(LocalRemoteConfigClientTest, ReadsThatCannotBeAnsweredThrow) {
    LocalRemoteConfigClient client(Values{{"word", "abc"}, {"flag", "yes"}, {"ratio", "0.25"}});
    EXPECT_THROW(client.GetString("word"), RemoteConfigValueError) << "nothing active yet";
    Fetch(client);
    Activate(client);
    EXPECT_THROW(client.GetString("missing"), RemoteConfigValueError);
    EXPECT_THROW(client.GetInt64("word"), RemoteConfigValueError);
    EXPECT_THROW(client.GetDouble("word"), RemoteConfigValueError);
    EXPECT_THROW(client.GetBool("word"), RemoteConfigValueError);
    EXPECT_TRUE(client.GetBool("flag"));
    EXPECT_DOUBLE_EQ(client.GetDouble("ratio"), 0.25);
    // Catching by std::runtime_error also shows that the client's error can be handled as one. The
    // message quotes the text that was stored.
    try {
        client.GetInt64("word");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a whole number");
    }
}

// A scripted failure is used up by one call, so the next call of the same kind works again without
// a reset.
TEST_F(LocalRemoteConfigClientTest, ScriptedFailuresHitOnlyTheNextCall) {
    LocalRemoteConfigClient client(Values{{"k", "v1"}});
    client.FailNextFetch("no network");
    const Outcome failed = Fetch(client);
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.error, "no network");

    ASSERT_TRUE(Fetch(client).success);
    ASSERT_TRUE(Activate(client).success);
    client.SetValue("k", "v2");
    // Brings v2 in but leaves v1 active, so the refused activation below has something it could
    // wrongly change.
    ASSERT_TRUE(Fetch(client).success);
    client.FailNextActivation("disk full");
    const Outcome refused = Activate(client);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.error, "disk full");
    EXPECT_EQ(client.GetString("k"), "v1") << "a failed activation keeps the active values";

    // Here the failure leaves Fetch itself as an exception on the calling thread, so no completion
    // is passed.
    client.ThrowOnNextFetch("not started");
    EXPECT_THROW(client.Fetch(0, nullptr), std::runtime_error);
    // The failed fetch and the two good ones count. The one that threw does not.
    EXPECT_EQ(client.FetchCount(), 3u);
}

TEST_F(LocalRemoteConfigClientTest, AFetchCountsAsCompletedOnlyOnceOneOfThisClientSucceeded) {
    LocalRemoteConfigClient client(Values{{"k", "v1"}});
    EXPECT_FALSE(client.IsFetchCompleted());
    client.FailNextFetch("no network");
    EXPECT_FALSE(Fetch(client).success);
    EXPECT_FALSE(client.IsFetchCompleted()) << "a failed fetch lists nothing new";
    ASSERT_TRUE(Fetch(client).success);
    EXPECT_TRUE(client.IsFetchCompleted());
}

// Releasing the hold completes the fetch already made. While it is held, WaitIdle gives up after
// its time and returns false.
TEST_F(LocalRemoteConfigClientTest, HeldAndDelayedFetchesCompleteLater) {
    LocalRemoteConfigClient client(Values{{"k", "v"}});
    client.HoldFetches(true);
    Completion held;
    client.Fetch(0, held.Callback());
    EXPECT_FALSE(held.Arrives(100ms));
    EXPECT_FALSE(client.WaitIdle(10ms));
    client.HoldFetches(false);
    ASSERT_TRUE(held.Arrives());
    EXPECT_TRUE(held.Get().success);
    EXPECT_TRUE(client.WaitIdle(1000ms));

    client.SetFetchDelay(150ms);
    const auto asked = std::chrono::steady_clock::now();
    Fetch(client);
    // Only a lower bound is checked, so a slow machine cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 150ms);
}

// Leaves a held fetch and an activation pending when the client is destroyed. A destructor that
// waited for them would hang here, as nothing releases the hold.
TEST_F(LocalRemoteConfigClientTest, GoingAwayWithWorkPendingDropsItWithoutWaiting) {
    // Shared with both callbacks, so the flag outlives the client and its callbacks and can be
    // read after the block.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    {
        LocalRemoteConfigClient client(Values{{"k", "v"}});
        client.HoldFetches(true);
        client.Fetch(0, [ran](bool, const std::string&) { *ran = true; });
        client.Activate([ran](bool, const std::string&) { *ran = true; });
    }
    EXPECT_FALSE(*ran);
}

// The activation is asked for on the worker thread, from inside the fetch's completion. A client
// that held a plain mutex while it ran completions would deadlock here.
TEST_F(LocalRemoteConfigClientTest, ACompletionMayCallTheClientAgain) {
    LocalRemoteConfigClient client(Values{{"k", "v"}});
    Completion chained;
    client.Fetch(0, [&](bool success, const std::string&) { client.Activate(chained.Callback()); });
    ASSERT_TRUE(chained.Arrives());
    EXPECT_TRUE(chained.Get().success);
    EXPECT_EQ(client.GetString("k"), "v");
}

// The profile wins key by key: "lives" is 5 in the defaults and becomes "9", "extra" is added, and
// "title" stays. The profile's "ads" section does not take part.
TEST_F(LocalRemoteConfigClientTest, ServiceValuesComeFromDefaultsOverlaidByTheDeviceProfile) {
    const auto dir = ScratchDir("remote-config-values");
    WriteFile(dir / "data/remote_config/defaults.json",
              R"({"title":"Bolts","lives":5,"core":{"enabled":false},"sound":true,"ratio":0.5})");
    WriteFile(dir / "profile.json", R"({"remoteConfig":{"lives":"9","extra":"x"},"ads":{"fill":false}})");
    Engine::ApplicationOptions options;
    options.resourcesDir = dir / "data";
    Start(options);
    // Loaded after Start, because a new Application begins without a profile.
    ASSERT_TRUE(Externals::DeviceProfile::Load(dir / "profile.json"));

    LocalRemoteConfigClient client;
    // All values are kept as text. A string loses its quotes, while numbers, truth values and
    // objects become their JSON text.
    EXPECT_EQ(client.ServiceValues(), (std::map<std::string, std::string>{{"title", "Bolts"},
                                                                          {"lives", "9"},
                                                                          {"core", R"({"enabled":false})"},
                                                                          {"sound", "true"},
                                                                          {"ratio", "0.5"},
                                                                          {"extra", "x"}}));
    Fetch(client);
    Activate(client);
    EXPECT_EQ(client.GetInt64("lives"), 9);
    EXPECT_TRUE(client.GetBool("sound"));
}

TEST_F(LocalRemoteConfigClientTest, WithoutDefaultsFileTheServiceHoldsNothing) {
    const auto dir = ScratchDir("remote-config-nodefaults");
    Engine::ApplicationOptions options;
    options.resourcesDir = dir;
    Start(options);
    LocalRemoteConfigClient client;
    EXPECT_TRUE(client.ServiceValues().empty());
}

// The second client's service holds "later", but without a fetch it reads "earlier", which can
// only have come from the data directory.
TEST_F(LocalRemoteConfigClientTest, ActivatedValuesAreTheNextRunsActiveValues) {
    const auto dir = ScratchDir("remote-config-persist");
    Engine::ApplicationOptions options;
    options.dataDir = dir;
    Start(options);
    {
        LocalRemoteConfigClient client(Values{{"k", "earlier"}});
        Fetch(client);
        Activate(client);
    }
    Start(options);
    LocalRemoteConfigClient next(Values{{"k", "later"}});
    EXPECT_EQ(next.GetString("k"), "earlier") << "active before any fetch";

    // Without a data path nothing is read or kept.
    Start();
    // The earlier directory still holds a stored copy, so empty keys show that it is not read
    // without a data path.
    LocalRemoteConfigClient memoryOnly(Values{{"k", "x"}});
    EXPECT_TRUE(memoryOnly.ActiveKeys().empty());
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stores a good copy, makes the next write fail, and then expects three things: the new values are
// active in memory, an error is logged, and the old copy is unchanged on disk.
TEST_F(LocalRemoteConfigClientTest, ACopyThatCannotBeWrittenKeepsTheOldOneAndSaysSo) {
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, which matters because the clients have worker threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One way to make writing fail. fillDisk is called inside the child process, so a lowered
    // limit or ignored signal ends with it.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& dir)> fillDisk;
    };
    const Case cases[] = {
        {"device full",
         [](const std::filesystem::path& dir) {
             // Whatever is written through this link reaches /dev/full, where writes fail with
             // ENOSPC. If the link were then renamed over the real copy, the check for a regular
             // file would notice.
             std::filesystem::create_symlink("/dev/full", dir / "remote_config_active.json.tmp");
         }},
        {"file-size limit",
         [](const std::filesystem::path&) {
             // Writes past the limit fail with EFBIG instead of killing the process.
             std::signal(SIGXFSZ, SIG_IGN);
             // Read first so that the hard limit stays as it was. An unprivileged process can then
             // raise the soft limit again up to that value.
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             // In bytes. The quoted name level_duration takes 16 by itself, so a copy that also
             // holds values cannot fit.
             limit.rlim_cur = 16;
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = ScratchDir("remote-config-full");
        Engine::ApplicationOptions options;
        options.dataDir = dir;
        Start(options);
        {
            LocalRemoteConfigClient client(Values{{"level_duration", "120"}, {"skin_name", "default"}});
            Fetch(client);
            Activate(client);
        }
        // Taken as the reference for the comparison in the child. The assertion below makes sure
        // it really holds values, as two empty texts would compare equal.
        const std::string stored = Contents(dir / "remote_config_active.json");
        ASSERT_NE(stored.find("skin_name"), std::string::npos);

        // The block runs in a child process, and its exit code tells the parent how it went.
        // Problems are therefore gathered as text, printed to stderr and turned into exit code 1.
        // The client is destroyed before the limit is restored and the files are inspected.
        EXPECT_EXIT(
            {
                rlimit unlimited{};
                getrlimit(RLIMIT_FSIZE, &unlimited);
                c.fillDisk(dir);
                Engine::LogCapture log;
                std::string failures;
                {
                    LocalRemoteConfigClient client(Values{{"level_duration", "90"}, {"extra", "x"}});
                    Fetch(client);
                    if (!Activate(client).success) failures += "activation failed; ";
                    if (client.GetString("level_duration") != "90") failures += "new values not active; ";
                }
                setrlimit(RLIMIT_FSIZE, &unlimited); // the death test's report is a file too
                if (!log.Contains(Engine::LogLevel::Error, "RemoteConfig: cannot write"))
                    failures += "no error logged; ";
                const auto copy = dir / "remote_config_active.json";
                if (std::filesystem::symlink_status(copy).type() != std::filesystem::file_type::regular)
                    failures +=
                        "old copy replaced by what was written; "; // never read it: it may be /dev/full
                else if (Contents(copy) != stored)
                    failures += "old copy lost; ";
                if (std::filesystem::exists(std::filesystem::symlink_status(copy.string() + ".tmp")))
                    failures += "temporary file left; ";
                if (failures.empty()) {
                    // Its service holds nothing, so the values it reports come from the stored
                    // copy: "120" from the first client, not the "90" that could not be saved.
                    LocalRemoteConfigClient next(Values{});
                    if (next.AllActiveValues() != Values{{"level_duration", "120"}, {"skin_name", "default"}})
                        failures += "the next run misses the old copy; ";
                }
                std::fprintf(stderr, "%s", failures.c_str());
                std::exit(failures.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A refused copy is renamed, not deleted. The client starts with nothing active and can store a
// new copy under the usual name.
TEST_F(LocalRemoteConfigClientTest, AStoredCopyThatIsRefusedIsSetAsideAndIgnored) {
    // Well-formed JSON, but 100000 levels deep, which could exhaust the stack of code that
    // recurses once per level.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepValue = "{\"k\":" + deep + "}";
    // Two texts are nested too deep, one is cut off in the middle, and one parses but is a list
    // instead of an object.
    for (const std::string& stored : {deep, deepValue, std::string("{\"k\":"), std::string("[1]")}) {
        SCOPED_TRACE(stored.substr(0, 12));
        const auto dir = ScratchDir("remote-config-refused");
        WriteFile(dir / "remote_config_active.json", stored);
        Engine::ApplicationOptions options;
        options.dataDir = dir;
        Start(options);
        // Begins before the client is built, because the copy is read and refused during
        // construction.
        Engine::LogCapture log;
        {
            LocalRemoteConfigClient client(Values{{"k", "fresh"}});
            EXPECT_TRUE(client.ActiveKeys().empty()) << "nothing of the refused copy is active";
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "remote_config_active.json refused"));
            EXPECT_FALSE(std::filesystem::exists(dir / "remote_config_active.json"));
            // Matched by prefix, so the test does not depend on what follows "refused-" in the
            // name.
            std::vector<std::filesystem::path> aside;
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().filename().string().starts_with("remote_config_active.json.refused-"))
                    aside.push_back(entry.path());
            // Fatal on failure, because the element is used right below.
            ASSERT_EQ(aside.size(), 1u) << "kept beside, for a look later";
            std::ifstream in(aside[0], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
            Fetch(client);
            Activate(client);
        }
        Start(options);
        LocalRemoteConfigClient next(Values{});
        EXPECT_EQ(next.GetString("k"), "fresh") << "the next save is read again";
    }
}

// Default returns the same object until another is set, and a new Application drops the one that
// was set.
TEST_F(LocalRemoteConfigClientTest, TheDefaultClientIsSettableAndResetPerApplication) {
    auto& made = Externals::RemoteConfigClient::Default();
    EXPECT_EQ(&made, &Externals::RemoteConfigClient::Default());
    EXPECT_NE(dynamic_cast<LocalRemoteConfigClient*>(&made), nullptr);

    // The test keeps its own reference, so this client's address cannot be reused and the
    // comparison after Start means something.
    auto scripted = std::make_shared<LocalRemoteConfigClient>(std::map<std::string, std::string>{});
    Externals::RemoteConfigClient::SetDefault(scripted);
    EXPECT_EQ(&Externals::RemoteConfigClient::Default(), scripted.get());

    Start();
    EXPECT_NE(&Externals::RemoteConfigClient::Default(), scripted.get());
}

// The good profile is loaded first, so the first refusal also has to clear a profile that was in
// place.
TEST_F(LocalRemoteConfigClientTest, DeviceProfileRefusesFilesThatAreNoJsonObject) {
    const auto dir = ScratchDir("device-profile");
    WriteFile(dir / "good.json", R"({"remoteConfig":{"a":"1"}})");
    WriteFile(dir / "broken.json", R"({"remoteConfig":)");
    WriteFile(dir / "list.json", R"([1,2])");
    WriteFile(dir / "deep.json",
              "{\"remoteConfig\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
    std::string error;
    ASSERT_TRUE(Externals::DeviceProfile::Load(dir / "good.json", &error));
    // A braced pair that starts with a string becomes an object member in nlohmann's JSON, so this
    // compares with {"a":"1"}. A section that is not there gives an empty optional.
    EXPECT_EQ(Externals::DeviceProfile::Section("remoteConfig"), nlohmann::json({{"a", "1"}}));
    EXPECT_FALSE(Externals::DeviceProfile::Section("ads").has_value());

    for (const char* name : {"broken.json", "list.json", "missing.json", "deep.json"}) {
        EXPECT_FALSE(Externals::DeviceProfile::Load(dir / name, &error)) << name;
        // The message has to contain the name of the file just tried, so text left over from the
        // round before does not pass.
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_FALSE(Externals::DeviceProfile::IsLoaded()) << "a refused file leaves no profile";
    }
    EXPECT_FALSE(Externals::DeviceProfile::Load(dir / "deep.json", &error));
    EXPECT_NE(error.find("nested deeper than 100 levels"), std::string::npos) << error;

    ASSERT_TRUE(Externals::DeviceProfile::Load(dir / "good.json"));
    Start();
    EXPECT_FALSE(Externals::DeviceProfile::IsLoaded()) << "a new Application starts without one";
}

} // namespace
