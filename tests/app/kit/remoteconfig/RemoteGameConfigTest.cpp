/*
 * Checks how RemoteGameConfig chooses a value for a key and how it feeds bound variables. Enabling
 * fills the variables from the copies stored under "Gamec_" keys; Init then reads the game
 * variables and the hosted service, writes the results into the variables and calls the listeners.
 * A repeated Init does nothing until the config is disabled, and GetValue follows the same order
 * of sources for a single key. Most tests use a fixture with a fake service, while the last one
 * loads the bindings from asset files.
 */
#include "kit/remoteconfig/RemoteGameConfig.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Resources.h"
#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"
#include "app/kit/remoteconfig/FakeRemoteConfigClient.h"

using namespace FelsorSDK;
using namespace FelsorSDK::RemoteConfig;
using Engine::PlayerPrefs;
using TessorinSDK::GameVariables;
using TessorinSDK::RemoteValue;

namespace {

// Builds a variable the way a loaded asset would arrive: its data is laid in through JSON first
// and OnEnable is called by hand afterwards, since make_shared does not do so. The enabling step
// therefore sees the values given in the data.
template <class V>
std::shared_ptr<V> Variable(const std::string& data = "{}", const std::string& name = "Var") {
    auto variable = std::make_shared<V>();
    // The name appears in the warning for a refused write, which one test looks for.
    variable->SetName(name);
    Engine::JsonUtility::FromJsonOverwrite(data, *variable);
    variable->OnEnable();
    return variable;
}

// The name is the remote key, which is independent of the variable's own name. The variable is
// shared, so a test can keep its pointer and watch the same object that Init writes to.
template <class V> TypedRemoteVariableDesc<V> Bind(std::string key, std::shared_ptr<V> variable) {
    TypedRemoteVariableDesc<V> desc;
    desc.name = std::move(key);
    desc.variable = std::move(variable);
    return desc;
}

// Gives a test its own store, fake service and config. The static resets run at both ends so that
// nothing registered by one test reaches the next.
class RemoteGameConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        Engine::RunStaticResets();
        ASSERT_TRUE(PlayerPrefs::Open(""));
        service = &FakeRemoteConfigClient::Install();
        config = Engine::ScriptableObject::CreateInstance<RemoteGameConfig>();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Engine::RunStaticResets();
        Engine::Debug::SetStderrEnabled(true);
    }

    FakeRemoteConfigClient* service = nullptr;
    std::shared_ptr<RemoteGameConfig> config;
    // Init goes on reading this object rather than a copy of it, so it has to live as long as the
    // config is asked for values.
    GameVariables overrides;
    // Lets tests check logged messages while output to stderr is switched off.
    Engine::LogCapture log;
};

// Which source answers: the status reply's game variable, then the hosted service, then the
// stored copy, else the default; every remote answer refreshes the stored copy.
TEST_F(RemoteGameConfigTest, PrecedenceOfTheSourcesForAnIntegerKey) {
    const struct {
        const char* what;
        // Two levels of absence: nullopt means the key is not set at all, while an empty
        // RemoteValue means it is set but holds nothing. Both end up at the next source.
        std::optional<RemoteValue> gameVariable;
        std::optional<std::string> remote;
        std::optional<int> stored;
        int expected;
        // nullopt demands that the key is missing from the store afterwards, which is how the
        // default is shown not to be saved.
        std::optional<int> storedAfter;
    } cases[] = {
        {"game variable first", RemoteValue(int32_t{5}), "6", 7, 5, 5},
        {"game variable as text", RemoteValue(std::string(" 9 ")), "6", 7, 9, 9},
        {"game variable of another kind is passed over", RemoteValue(2.5f), "6", 7, 6, 6},
        {"game variable without a value is passed over", RemoteValue(), "6", 7, 6, 6},
        {"game variable text that is no integer is passed over", RemoteValue(std::string("x")), "6", 7, 6, 6},
        {"hosted value next", std::nullopt, " -6 ", 7, -6, -6},
        {"stored copy next", std::nullopt, std::nullopt, 7, 7, 7},
        {"default last, nothing written", std::nullopt, std::nullopt, std::nullopt, 8, std::nullopt},
        {"a remote text that is no integer keeps the stored copy", std::nullopt, "abc", 7, 7, 7},
        {"a remote text that is no integer without a copy gives the default", std::nullopt, "abc",
         std::nullopt, 8, std::nullopt},
        {"beyond 32 bits is no integer", std::nullopt, "4294967296", 7, 7, 7},
    };
    for (const auto& c : cases) {
        // Called by hand so that each row starts with a new config and store; otherwise the stored
        // copy left by one row would answer in the next, and a config already initialised would
        // ignore Init.
        SetUp();
        if (c.gameVariable) overrides.Set("level_time", *c.gameVariable);
        if (c.remote) service->values["level_time"] = *c.remote;
        if (c.stored) PlayerPrefs::SetInt("Gamec_level_time", *c.stored);
        config->Init(overrides);
        // Take the row with 2.5f as game variable: it is not an integer, so the hosted "6" answers
        // and also replaces the stored 7. With a hosted "abc" nothing remote is usable, so the
        // stored 7 answers and is left as it was.
        EXPECT_EQ(config->GetValue<int32_t>("level_time", 8), c.expected) << c.what;
        if (c.storedAfter)
            EXPECT_EQ(PlayerPrefs::GetInt("Gamec_level_time", -1), *c.storedAfter) << c.what;
        else
            EXPECT_FALSE(PlayerPrefs::HasKey("Gamec_level_time")) << c.what;
        // SetUp does not touch the overrides, so the row has to clear them itself.
        overrides = GameVariables();
        TearDown();
    }
}

// The game variable and the service both hold the key, yet the first read gives the default 3.
// Only once a copy is stored does the answer become 4.
TEST_F(RemoteGameConfigTest, BeforeInitOnlyTheStoredCopyAndTheDefaultAnswer) {
    overrides.Set("k", int32_t{1});
    service->values["k"] = "2";
    EXPECT_EQ(config->GetValue<int32_t>("k", 3), 3);
    PlayerPrefs::SetInt("Gamec_k", 4);
    EXPECT_EQ(config->GetValue<int32_t>("k", 3), 4);
    EXPECT_EQ(config->GetValue<Text>("skin_name", std::string("default")), "default");
    EXPECT_FALSE(PlayerPrefs::HasKey("Gamec_skin_name")) << "nothing is written before Init";
}

// Integer keys have their own table above; here are the rules for floats, texts and flags, with
// sources chosen so that the result shows which one was accepted.
TEST_F(RemoteGameConfigTest, EachKindReadsItsSourcesItsOwnWay) {
    overrides.Set("whole_for_float", int32_t{2});
    overrides.Set("text_float", std::string("2.5"));
    // The same "1,5" is placed in both sources: as a game variable it is refused, from the service
    // it reads as 1.5.
    overrides.Set("comma_float", std::string("1,5"));
    // An integer game variable is not turned into "3" for a text key; it is passed over and
    // "served" answers.
    overrides.Set("number_for_text", int32_t{3});
    // Flags in this class are trimmed and matched in any case, unlike RcOps::ParseBool, which
    // refuses surrounding blanks.
    overrides.Set("flag_text", std::string(" TRUE "));
    service->values = {{"whole_for_float", "4.5"}, {"comma_float", "1,5"}, {"number_for_text", "served"},
                       {"on_flag", "on"},          {"empty_flag", ""},     {"float_abc", "abc"}};
    PlayerPrefs::SetInt("Gamec_stored_two", 2);
    PlayerPrefs::SetFloat("Gamec_float_abc", 0.75f);
    config->Init(overrides);

    EXPECT_FLOAT_EQ(config->GetValue<float>("whole_for_float", 0), 4.5f)
        << "a whole number is an int, not a float";
    EXPECT_FLOAT_EQ(config->GetValue<float>("text_float", 0), 2.5f);
    EXPECT_FLOAT_EQ(config->GetValue<float>("comma_float", 0), 1.5f)
        << "the override is rejected, the service's comma reads";
    EXPECT_FLOAT_EQ(config->GetValue<float>("float_abc", 9), 0.75f) << "the stored copy stays";
    EXPECT_EQ(config->GetValue<Text>("number_for_text", std::nullopt), "served");
    EXPECT_EQ(config->GetValue<Text>("nowhere", std::nullopt), "")
        << "a missing default reads as the empty text";
    EXPECT_TRUE(config->GetValue<bool>("flag_text", false));
    EXPECT_TRUE(config->GetValue<bool>("on_flag", false));
    EXPECT_EQ(PlayerPrefs::GetInt("Gamec_on_flag", -1), 1);
    // An empty remote text counts as an answer of false, so it beats the default true and is
    // stored as 0.
    EXPECT_FALSE(config->GetValue<bool>("empty_flag", true));
    EXPECT_EQ(PlayerPrefs::GetInt("Gamec_empty_flag", -1), 0);
    EXPECT_TRUE(config->GetValue<bool>("stored_two", false)) << "any stored integer above 0 is true";
    // The earlier read of this key saved "served", so the store and a repeated read have to agree.
    EXPECT_EQ(config->GetValue<Text>("number_for_text", std::nullopt),
              PlayerPrefs::GetString("Gamec_number_for_text"));

    // The overrides are the caller's own dictionary: later changes show.
    overrides.Set("late", std::string("now"));
    EXPECT_EQ(config->GetValue<Text>("late", std::nullopt), "now");
}

// Init writes through each variable's normal setter, so clamping, read-only protection and change
// events apply just as they do for local writes.
TEST_F(RemoteGameConfigTest, InitBindsVariablesThroughTheirOwnWrites) {
    auto speed = Variable<Variables::FloatVariable>(R"({"_value": 1.0})");
    auto title = Variable<Variables::StringVariable>(R"({"_value": "local"})");
    // The remote 15 lies above the maximum of 10, so the variable ends at 10.
    auto lives =
        Variable<Variables::IntVariable>(R"({"_value": 4, "_isClamped": true, "_maxClampedValue": 10})");
    auto locked = Variable<Variables::IntVariable>(R"({"_value": 1, "_readOnly": true})", "Locked");
    auto sound = Variable<Variables::BoolVariable>(R"({"_value": false})");
    config->floatVariables = {Bind("speed", speed)};
    config->stringVariables = {Bind("title", title)};
    config->intVariables = {Bind("lives", lives), Bind("locked", locked)};
    config->booleanVariables = {Bind("sound", sound)};
    service->values = {{"speed", "2,5"}, {"lives", "15"}, {"locked", "9"}, {"sound", "yes"}};
    overrides.Set("title", std::string("from status"));

    int changes = 0;
    lives->AddListener(Engine::Delegate<void()>(&changes, [&changes] { ++changes; }));
    int raised = 0;
    config->AddListener(Engine::Delegate<void()>(&raised, [&raised] { ++raised; }));
    // Adding a listener before Init must not call it; the call comes when Init ends. A listener
    // added later has missed that, so it is called on being added.
    EXPECT_EQ(raised, 0);

    config->Init(overrides);
    EXPECT_FLOAT_EQ(speed->Value(), 2.5f);
    EXPECT_EQ(title->Value(), "from status");
    EXPECT_EQ(lives->Value(), 10) << "clamped";
    // Going from 4 to the clamped 10 is one change and gives one event.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(locked->Value(), 1) << "read-only refuses";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Tried to set value on Locked"));
    EXPECT_TRUE(sound->Value());
    EXPECT_EQ(raised, 1);

    // 3 is within the clamp range, so staying at 10 can only mean that the value was not read
    // again.
    service->values["lives"] = "3";
    config->Init(overrides);
    EXPECT_EQ(lives->Value(), 10) << "a second Init reads nothing";
    EXPECT_EQ(raised, 1);
    int late = 0;
    config->AddListener(Engine::Delegate<void()>(&late, [&late] { ++late; }));
    EXPECT_EQ(late, 1) << "called at once after Init";
}

// A bad remote boolean is logged and leaves its variable and stored copy; the rest still read.
TEST_F(RemoteGameConfigTest, ABadRemoteBooleanStopsNothing) {
    auto first = Variable<Variables::BoolVariable>(R"({"_value": false})");
    auto second = Variable<Variables::BoolVariable>(R"({"_value": false})");
    config->booleanVariables = {Bind("broken", first), Bind("after", second)};
    service->values = {{"broken", "maybe"}, {"after", "true"}};
    // The stored copy differs from the variable's starting value, so ending at true shows that the
    // copy was used, and that "maybe" was not taken as false.
    PlayerPrefs::SetInt("Gamec_broken", 1);

    config->Init(overrides);
    EXPECT_TRUE(first->Value()) << "the stored copy";
    EXPECT_EQ(PlayerPrefs::GetInt("Gamec_broken"), 1);
    EXPECT_TRUE(second->Value());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[RemoteGameConfig] Remote value of 'broken' is not a boolean: 'maybe'"));
}

// A value that cannot be read is skipped, but a failing service call is different: it ends the
// whole pass. What was bound before it is kept, and the listeners are still called, so code
// waiting for them is not left hanging.
TEST_F(RemoteGameConfigTest, AFailingServiceStopsThePassIsLoggedAndStillRaises) {
    auto before = Variable<Variables::IntVariable>(R"({"_value": 1})");
    auto failing = Variable<Variables::IntVariable>(R"({"_value": 1})");
    auto after = Variable<Variables::IntVariable>(R"({"_value": 1})");
    // The failing key sits in the middle so that the bindings on both sides of it can be checked.
    config->intVariables = {Bind("before", before), Bind("failing", failing), Bind("after", after)};
    service->values = {{"before", "2"}, {"failing", "2"}, {"after", "2"}};
    service->failingKey = "failing";
    // With 5 stored and 2 remote, "after" keeping its 1 proves that neither source was consulted
    // for it.
    PlayerPrefs::SetInt("Gamec_after", 5);
    int raised = 0;
    config->AddListener(Engine::Delegate<void()>(&raised, [&raised] { ++raised; }));

    config->Init(overrides);
    EXPECT_EQ(before->Value(), 2);
    EXPECT_EQ(failing->Value(), 1);
    EXPECT_EQ(after->Value(), 1) << "not read";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[RemoteGameConfig] [Init] service unavailable\n "));
    EXPECT_EQ(raised, 1);

    // Outside Init the failure is confined to the one read, which returns the caller's fallback.
    EXPECT_EQ(config->GetValue<int32_t>("failing", 7), 7) << "a single read logs and answers the fallback";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[RemoteGameConfig] [GetValue] service unavailable"));
}

TEST_F(RemoteGameConfigTest, EnablingReadsStoredCopiesAndForgetsInit) {
    auto lives = Variable<Variables::IntVariable>(R"({"_value": 4})");
    auto title = Variable<Variables::StringVariable>(R"({"_value": "keep"})");
    config->intVariables = {Bind("lives", lives)};
    config->stringVariables = {Bind("title", title)};
    service->values = {{"lives", "9"}};
    // Three different numbers mark the sources: 4 in the variable, 6 in the store and 9 at the
    // service.
    PlayerPrefs::SetInt("Gamec_lives", 6);

    // Enabling reads the store only, so the service's 9 does not appear until Init.
    config->OnEnable();
    EXPECT_EQ(lives->Value(), 6);
    EXPECT_EQ(title->Value(), "keep") << "no stored copy: the value stays";
    config->Init(overrides);
    EXPECT_EQ(lives->Value(), 9);
    // Disabling clears the initialised state, and that alone lets the next Init read the service
    // again and pick up 11.
    config->OnDisable();
    EXPECT_FALSE(config->IsInitialized());
    service->values["lives"] = "11";
    config->Init(overrides);
    EXPECT_EQ(lives->Value(), 11) << "a new enabling binds again";
}

// The binding asset names its variables' asset files; loading it enables it, which reads the
// stored copies into them.
TEST(RemoteGameConfigAssetTest, LoadsItsBindingsFromAnAssetFile) {
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // created.
    char pattern[] = "/tmp/remote-config-assets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
    const std::filesystem::path dir = pattern;
    // The resources root is shared by the whole process, so it is remembered here and put back
    // once the application is gone.
    const auto previousRoot = Engine::Resources::Root();
    // Creates the folders in between, as asset names like "vars/lives" contain a path. The
    // temporary stream closes at the end of its statement, so the text is on disk before an asset
    // is loaded.
    auto write = [&](const std::string& path, const std::string& text) {
        auto full = dir / "assets" / (path + ".json");
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    };
    Engine::Debug::SetStderrEnabled(false);
    {
        // The enclosing block ends the application's life before the root is restored and its
        // directory deleted.
        Engine::ApplicationOptions options;
        options.resourcesDir = dir;
        Engine::Application app(options);
        app.Start();
        // Both registrations have to precede the load, since the files name their classes through
        // "$type".
        Variables::RegisterVariableAssetTypes();
        RemoteGameConfig::RegisterAssetType();
        write("vars/lives", R"({"$type": "IntVariable", "_value": 4})");
        write("vars/title", R"({"$type": "StringVariable", "_value": "local"})");
        write(
            "remote",
            R"({"$type": "RemoteGameConfig", "intVariables": [{"name": "lives", "variable": "vars/lives"}],)"
            R"( "stringVariables": [{"name": "title", "variable": "vars/title"}]})");
        // Stored before the load, because loading already enables the config: "lives" goes from 4
        // to 6, while "title" has no copy and keeps "local".
        PlayerPrefs::SetInt("Gamec_lives", 6);

        auto config = Engine::Assets::Load<RemoteGameConfig>("remote");
        ASSERT_TRUE(config);
        ASSERT_EQ(config->intVariables.size(), 1u);
        EXPECT_EQ(config->intVariables[0].Name(), "lives");
        // Compares pointers: the binding and a separate load have to yield the same object, or
        // values written by the config would not reach other users of that asset.
        EXPECT_EQ(config->intVariables[0].variable,
                  Engine::Assets::Load<Variables::IntVariable>("vars/lives"));
        EXPECT_EQ(config->intVariables[0].Variable()->Value(), 6);
        EXPECT_EQ(config->stringVariables[0].Variable()->Value(), "local");
    }
    Engine::Resources::SetRoot(previousRoot);
    Engine::Debug::SetStderrEnabled(true);
    // With an error code, a failed clean-up does not throw and so cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
