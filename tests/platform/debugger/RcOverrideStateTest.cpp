/*
 * Checks the editing state behind the remote config overrides, from the remote values to the
 * stored records and back. BuildIndex sorts the remote keys by type, LoadFromManager lays the
 * stored overrides over them, and tests then change toggles and texts directly before applying,
 * saving or clearing. JSON keys are edited property by property under paths such as "cfg.mode",
 * but stored as one whole object. Results are read through the override store and, where the
 * format matters, from the raw player preferences.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/PlayerPrefs.h"
#include "app/kit/remoteconfig/FakeRemoteConfigClient.h"
#include "debugger/RcOverrideState.h"
#include "debugger/RemoteConfigOverrideManager.h"
#include "platform/core/SdkTesting.h"

using namespace SdkTesting;
using Engine::PlayerPrefs;
using TessorinSDK::Debugger::RcOverrideState;
using Store = TessorinSDK::Debugger::RemoteConfigOverrideManager;
using Type = RcOverrideState::ValueType;

namespace {

// The preference name of a single override. The list of overridden keys lives under a name of its
// own.
std::string Record(const std::string& key) {
    return "RemoteConfig_Override_" + key;
}

// Gives no value when there is no override, which keeps that case apart from a stored empty text.
std::optional<std::string> Stored(const std::string& key) {
    std::string text;
    if (!Store::TryGetOverride<std::string>(key, text)) return std::nullopt;
    return text;
}

class RcOverrideStateTest : public SdkTest {
protected:
    // The hosted service's values, indexed and loaded as the screen does on entering override mode.
    void Remote(std::map<std::string, std::string> values) {
        // The fake stays reachable through this pointer, so a test can make it fail later.
        service = &FakeRemoteConfigClient::Install(std::move(values));
    }
    // The index comes first, because loading goes by the remote keys and their JSON objects.
    void Load() {
        state.BuildIndex();
        state.LoadFromManager();
    }
    Engine::LogCapture log;
    // Null until Remote has been called.
    FakeRemoteConfigClient* service = nullptr;
    RcOverrideState state;
};

// Runs without the fixture, as these functions need no installed service. Each row is guessed
// first, then normalized with the expected type.
TEST(RcOverrideStateStatics, GuessValueTypeAndNormalizeValueByTable) {
    struct Row {
        // No value at all is a case of its own, though it ends as an empty string just like "".
        std::optional<std::string> raw;
        Type type;
        std::string normalized;
    };
    // Numbers may have spaces around them, booleans may not: " 2.50 " becomes "2.5" while " true"
    // stays a string. Small and large numbers turn to exponents, as 0.00001 does but 0.0001 does
    // not. "1e999" overflows and stays text. JSON is guessed from the braces alone, so "{not
    // json}" passes here and an array does not.
    const Row rows[] = {
        {std::nullopt, Type::STRING, ""},
        {"", Type::STRING, ""},
        {"TRUE", Type::BOOLEAN, "true"},
        {"fAlSe", Type::BOOLEAN, "false"},
        {" true", Type::STRING, " true"},
        {"yes", Type::STRING, "yes"},
        {"1", Type::NUMBER, "1"},
        {" 2.50 ", Type::NUMBER, "2.5"},
        {"1e3", Type::NUMBER, "1000"},
        {"-.5", Type::NUMBER, "-0.5"},
        {"+7", Type::NUMBER, "7"},
        {"0.0001", Type::NUMBER, "0.0001"},
        {"0.00001", Type::NUMBER, "1E-05"},
        {"123456789012345", Type::NUMBER, "123456789012345"},
        {"1.5e20", Type::NUMBER, "1.5E+20"},
        {"0.1", Type::NUMBER, "0.1"},
        {"1,5", Type::STRING, "1,5"},
        {"1 000", Type::STRING, "1 000"},
        {"0x10", Type::STRING, "0x10"},
        {"inf", Type::STRING, "inf"},
        {"1e", Type::STRING, "1e"},
        {"1e999", Type::STRING, "1e999"},
        {" {\"a\":1} ", Type::JSON, " {\"a\":1} "},
        {"{not json}", Type::JSON, "{not json}"},
        {"[1]", Type::STRING, "[1]"},
    };
    for (const auto& row : rows) {
        const std::string shown = row.raw.value_or("<absent>");
        EXPECT_EQ(RcOverrideState::GuessValueType(row.raw), row.type) << shown;
        EXPECT_EQ(RcOverrideState::NormalizeValue(row.type, row.raw), row.normalized) << shown;
    }
    EXPECT_EQ(RcOverrideState::NormalizeValue(Type::NUMBER, std::string("abc")), "abc") << "unparsed: raw";
    // NormalizeValue accepts more words than the guess does: "on" is not guessed as a boolean, but
    // becomes "true" once the type is given.
    EXPECT_EQ(RcOverrideState::NormalizeValue(Type::BOOLEAN, std::string("on")), "true");
}

// Parsing ignores case but not spaces, and accepts a fixed set of words; everything else tried
// here, including a missing value, is false.
TEST(RcOverrideStateStatics, ParseBoolAndDisplayText) {
    for (const char* yes : {"true", "TRUE", "yes", "On", "1"})
        EXPECT_TRUE(RcOverrideState::ParseBool(std::string(yes))) << yes;
    for (const char* no : {"", "false", "no", "01", "2", " true", "y"})
        EXPECT_FALSE(RcOverrideState::ParseBool(std::string(no))) << no;
    EXPECT_FALSE(RcOverrideState::ParseBool(std::nullopt));

    // One property of each JSON kind. A whole float loses its ".0", a boolean is shown with a
    // capital letter, null becomes empty and a nested object is indented by two spaces.
    const auto object = RcOverrideState::TryParseJson(R"({"s":"x","i":5,"f":2.0,"g":0.25,"t":true,"n":null,)"
                                                      R"("o":{"k":[1]}})");
    ASSERT_TRUE(object);
    const std::pair<const char*, const char*> shown[] = {{"s", "x"},
                                                         {"i", "5"},
                                                         {"f", "2"},
                                                         {"g", "0.25"},
                                                         {"t", "True"},
                                                         {"n", ""},
                                                         {"o", "{\n  \"k\": [\n    1\n  ]\n}"}};
    for (const auto& [name, text] : shown)
        EXPECT_EQ(RcOverrideState::DisplayText((*object)[name]), text) << name;
    EXPECT_FALSE(RcOverrideState::TryParseJson("[1,2]")) << "an array is no object";
    EXPECT_FALSE(RcOverrideState::TryParseJson("{"));
}

// Checks the types given to real keys, where a value that looks like JSON must also parse.
TEST_F(RcOverrideStateTest, BuildIndexClassifiesEveryRemoteKeyAndParsesObjects) {
    Remote({{"flag", "TRUE"},
            {"ratio", " 2.50 "},
            {"broken", "{not json}"},
            {"PushController", R"({"isRequestPermissionOnStart":true})"},
            {"title", "Bolts"},
            {"empty", ""}});
    state.BuildIndex();
    // Sorted by character code, so the capital P comes before the lower-case names.
    EXPECT_EQ(state.Keys,
              (std::vector<std::string>{"PushController", "broken", "empty", "flag", "ratio", "title"}));
    // "broken" is guessed as JSON from its braces but fails to parse, so it ends as a string and
    // gets no entry among the objects.
    const std::vector<std::tuple<std::string, Type, std::string>> expected = {
        {"PushController", Type::JSON, R"({"isRequestPermissionOnStart":true})"},
        {"broken", Type::STRING, "{not json}"},
        {"empty", Type::STRING, ""},
        {"flag", Type::BOOLEAN, "true"},
        {"ratio", Type::NUMBER, "2.5"},
        {"title", Type::STRING, "Bolts"}};
    for (const auto& [key, type, text] : expected) {
        ASSERT_TRUE(state.ValuesByKey.count(key)) << key;
        EXPECT_EQ(state.ValuesByKey.at(key).type, type) << key;
        EXPECT_EQ(state.ValuesByKey.at(key).text, text) << key;
    }
    ASSERT_EQ(state.JsonObjects.size(), 1u);
    EXPECT_EQ(state.JsonObjects.at("PushController").dump(), R"({"isRequestPermissionOnStart":true})");
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());

    // A service that fails while being read leaves no index at all.
    service->failingKey = "ratio";
    // The index built before is still in place at this point, so the empty lists show that a
    // failed build drops the old entries too.
    state.BuildIndex();
    EXPECT_TRUE(state.Keys.empty());
    EXPECT_TRUE(state.ValuesByKey.empty());
    EXPECT_TRUE(state.JsonObjects.empty());
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{"[DEBUGGER]: Error building RC index: service unavailable"}));
}

// A property is switched on only if its stored value differs from the remote one, while a key is
// switched on by having a record at all.
TEST_F(RcOverrideStateTest, LoadFromManagerTakesStoredOverridesPerKeyAndPerProperty) {
    Remote({{"cfg", R"({"a":1,"b":3})"}, {"bad", R"({"x":"1"})"}, {"lives", "5"}, {"title", "Bolts"}});
    Store::SetLocalOverride<std::string>("cfg", R"({"a":1,"b":2,"extra":9})");
    Store::SetLocalOverride<std::string>("bad", "not an object");
    Store::SetLocalOverride<std::string>("lives", "42");
    Load();

    struct Row {
        std::string path;
        bool on;
        std::string value;
    };
    // For cfg, a is 1 on both sides and stays off, while b is 2 against a remote 3 and goes on.
    // The record for bad is no object, so x keeps its remote value.
    const Row properties[] = {{"cfg.a", false, "1"}, {"cfg.b", true, "2"}, {"bad.x", false, "1"}};
    for (const auto& row : properties) {
        ASSERT_TRUE(state.JsonPropertyToggles.count(row.path)) << row.path;
        EXPECT_EQ(state.JsonPropertyToggles.at(row.path), row.on) << row.path;
        EXPECT_EQ(state.JsonPropertyValues.at(row.path), row.value) << row.path;
    }
    EXPECT_EQ(state.JsonPropertyToggles.size(), 3u) << "a property only the override has is ignored";

    // The stored text is taken whole, even where it is no object or has a property the remote
    // lacks. Without a record, as for title, the remote text is shown.
    const std::tuple<std::string, bool, std::string> keys[] = {{"cfg", true, R"({"a":1,"b":2,"extra":9})"},
                                                               {"bad", true, "not an object"},
                                                               {"lives", true, "42"},
                                                               {"title", false, "Bolts"}};
    for (const auto& [key, on, value] : keys) {
        EXPECT_EQ(state.OverrideToggles.at(key), on) << key;
        EXPECT_EQ(state.OverrideValues.at(key), value) << key;
    }
}

// Applies one changed property, then takes it back, and follows the record, the key list and the
// state through both steps.
TEST_F(RcOverrideStateTest, ApplyJsonOverrideStoresTheWholeObjectWithTypedProperties) {
    Remote({{"cfg", R"({"mode":"x","n":5})"}});
    Load();
    state.JsonPropertyToggles["cfg.mode"] = true;
    state.JsonPropertyValues["cfg.mode"] = "y";
    state.ApplyJsonOverride("cfg");
    // The object is kept as a string inside the record, hence the escaped quotes. The untouched n
    // is written along and is still a number.
    EXPECT_EQ(PlayerPrefs::GetString(Record("cfg")),
              R"({"type":"String","value":"{\"mode\":\"y\",\"n\":5}"})");
    EXPECT_EQ(PlayerPrefs::GetString("RemoteConfig_OverrideKeys"), R"({"keys":["cfg"]})");
    EXPECT_TRUE(state.OverrideToggles.at("cfg"));
    EXPECT_EQ(state.OverrideValues.at("cfg"), R"({"mode":"y","n":5})");

    // Switching the last property off clears the key; its text stays in the state.
    state.JsonPropertyToggles["cfg.mode"] = false;
    state.ApplyJsonOverride("cfg");
    // Checked through the store and in the raw preferences, so a record left behind unseen would
    // fail the test.
    EXPECT_FALSE(Stored("cfg"));
    EXPECT_FALSE(PlayerPrefs::HasKey(Record("cfg")));
    EXPECT_FALSE(state.OverrideToggles.at("cfg"));
    EXPECT_EQ(state.OverrideValues.at("cfg"), R"({"mode":"y","n":5})");

    // A key without a remote JSON object is passed over and creates no record.
    state.ApplyJsonOverride("not-a-json-key");
    EXPECT_TRUE(Store::GetLocalOverrideKeys().empty());
}

// Edited text is turned back into the kind the remote property had. If that does not work, it is
// stored as a string.
TEST_F(RcOverrideStateTest, EditedPropertiesConvertByTheKindOfTheirRemoteValue) {
    const std::string remote = R"({"i":5,"f":1.5,"t":true,"s":"x","o":{"k":1},"z":null})";
    struct Row {
        const char* property;
        const char* typed;
        const char* stored; // the property in the stored object
    };
    // For the integer, "8" gives 8, but "7.5" does not fit and becomes a string. The float turns
    // "2" into 2.0. Spaces are trimmed for the integer and the boolean. An object or null property
    // takes the typed text as a string.
    const Row rows[] = {
        {"i", "8", "8"},
        {"i", "7.5", "\"7.5\""},
        {"i", " -3 ", "-3"},
        {"f", "2", "2.0"},
        {"f", "2.25", "2.25"},
        {"f", "abc", "\"abc\""},
        {"t", " FALSE ", "false"},
        {"t", "yes", "true"},
        {"t", "0", "false"},
        {"s", "7", "\"7\""},
        {"o", R"({"k":2})", R"("{\"k\":2}")"},
        {"z", "1", "\"1\""},
    };
    for (const auto& row : rows) {
        // Without this, loading would pick up the record the row before has written.
        Store::ClearAllLocalOverrides();
        Remote({{"cfg", remote}});
        Load();
        const std::string path = RcOverrideState::PropertyPath("cfg", row.property);
        state.JsonPropertyToggles[path] = true;
        state.JsonPropertyValues[path] = row.typed;
        state.ApplyJsonOverride("cfg");
        // The expected object is the remote one with a single property replaced, so a change to
        // one of its neighbours would fail as well.
        auto expected = RcOverrideState::TryParseJson(remote);
        (*expected)[row.property] = Engine::Json::parse(row.stored);
        EXPECT_EQ(Stored("cfg"), expected->dump()) << row.property << " <- " << row.typed;
    }
}

// The two ways of writing differ for a simple key that was switched off: applying leaves its
// record alone, saving removes it.
TEST_F(RcOverrideStateTest, ApplyAllKeepsSwitchedOffKeysAndSaveAllClearsThem) {
    Remote({{"lives", "5"}, {"title", "Bolts"}, {"cfg", R"({"a":1})"}});
    Store::SetLocalOverride<std::string>("lives", "42");
    Store::SetLocalOverride<std::string>("cfg", R"({"a":2})");
    Load();
    // Three situations at once: lives has a record but is switched off, title has none and is
    // switched on, and cfg keeps the property override it was loaded with.
    state.OverrideToggles["lives"] = false;
    state.OverrideToggles["title"] = true;
    state.OverrideValues["title"] = "Planks";

    state.ApplyAllOverrides();
    EXPECT_EQ(Stored("lives"), "42") << "apply never clears a simple key";
    EXPECT_EQ(Stored("title"), "Planks");
    EXPECT_EQ(Stored("cfg"), R"({"a":2})") << "the loaded property override is written back";
    // Applying does not log the line that saving does.
    const auto infos = log.Messages(Engine::LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "[DEBUGGER]: Overrides saved"), 0);

    // With its one property off, cfg has nothing left to override, so saving drops its record.
    state.JsonPropertyToggles["cfg.a"] = false;
    state.SaveAllOverrides();
    EXPECT_FALSE(Stored("lives")) << "save clears a switched-off simple key";
    EXPECT_FALSE(Stored("cfg"));
    EXPECT_EQ(Stored("title"), "Planks");
    EXPECT_EQ(log.Messages(Engine::LogLevel::Info).back(), "[DEBUGGER]: Overrides saved");
}

// Clearing must undo both the stored records and the state, including the toggles of single
// properties.
TEST_F(RcOverrideStateTest, ClearAllEmptiesTheStoreAndResetsToTheRemoteValues) {
    Remote({{"lives", "5"}, {"cfg", R"({"a":1,"b":"x"})"}});
    Store::SetLocalOverride<std::string>("lives", "42");
    Store::SetLocalOverride<std::string>("cfg", R"({"a":2,"b":"x"})");
    // This key is not among the remote ones and so is not in the index. Clearing has to reach it
    // through the store's own list.
    Store::SetLocalOverride<std::string>("gone", "kept from an older service");
    Load();
    // Makes sure that the override was loaded, or the switched-off toggle below would prove
    // nothing.
    ASSERT_TRUE(state.JsonPropertyToggles.at("cfg.a"));

    state.ClearAll();
    EXPECT_TRUE(Store::GetLocalOverrideKeys().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("RemoteConfig_OverrideKeys"));
    EXPECT_FALSE(PlayerPrefs::HasKey(Record("gone")));
    EXPECT_FALSE(state.OverrideToggles.at("lives"));
    EXPECT_EQ(state.OverrideValues.at("lives"), "5");
    EXPECT_FALSE(state.OverrideToggles.at("cfg"));
    EXPECT_EQ(state.OverrideValues.at("cfg"), R"({"a":1,"b":"x"})");
    EXPECT_FALSE(state.JsonPropertyToggles.at("cfg.a"));
    EXPECT_EQ(state.JsonPropertyValues.at("cfg.a"), "1");
    EXPECT_EQ(log.Messages(Engine::LogLevel::Info).back(), "[DEBUGGER]: All overrides cleared");
}

} // namespace
