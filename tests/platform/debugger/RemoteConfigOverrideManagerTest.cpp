/*
 * Checks how config overrides are kept: in memory for typed reads, and in PlayerPrefs as one JSON
 * list of keys plus one JSON record per key. Tests either set overrides through the store and look
 * at the raw preferences, or plant raw records with Stored and let Initialize load them. Restart
 * swaps in a new Application, which drops the in-memory state while the data directory keeps the
 * preferences. The log is checked too, since a failed conversion or load is reported there as a
 * warning. The last tests cover the debugger's on/off setting and PrefValue, a cached wrapper over
 * one preference.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/PlayerPrefs.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/PrefValue.h"
#include "debugger/RemoteConfigOverrideManager.h"
#include "platform/core/SdkTesting.h"

using namespace SdkTesting;
using Engine::PlayerPrefs;
using TessorinSDK::Debugger::OverrideValue;
using TessorinSDK::Debugger::PrefValue;
using Store = TessorinSDK::Debugger::RemoteConfigOverrideManager;

namespace {

const std::string kKeys = "RemoteConfig_OverrideKeys";
// The list under kKeys decides which records are loaded; a record whose key is not listed is
// ignored, and a listed key without a record is skipped.
std::string Record(const std::string& key) {
    return "RemoteConfig_Override_" + key;
}

// What each typed read of one key answers: found, and the value.
struct Reads {
    std::pair<bool, std::string> text;
    std::pair<bool, bool> truth;
    std::pair<bool, int32_t> int32;
    std::pair<bool, int64_t> int64;
    std::pair<bool, float> single;
    std::pair<bool, double> wide;
};

// The value starts zeroed, so comparing a failed read with {false, 0} also proves that the store
// left no half-converted value in the output.
template <class T> std::pair<bool, T> Read(const std::string& key) {
    T value{};
    const bool found = Store::TryGetOverride<T>(key, value);
    return {found, value};
}

Reads ReadAll(const std::string& key) {
    return {Read<std::string>(key), Read<bool>(key),  Read<int32_t>(key),
            Read<int64_t>(key),     Read<float>(key), Read<double>(key)};
}

class OverrideStoreTest : public SdkTest {
protected:
    // Writes both records as an earlier run left them.
    void Stored(const std::string& key, const std::string& record) {
        // The empty list is 11 characters long and ends in "]}", so size - 2 is the spot just
        // before the bracket. Anything longer already holds a key and needs a comma: adding "b" to
        // {"keys":["a"]} gives {"keys":["a","b"]}. The key goes in unescaped, so it must contain
        // no quote or backslash.
        std::string list = PlayerPrefs::GetString(kKeys, R"({"keys":[]})");
        list.insert(list.size() - 2, std::string(list.size() > 11 ? "," : "") + "\"" + key + "\"");
        PlayerPrefs::SetString(kKeys, list);
        PlayerPrefs::SetString(Record(key), record);
    }
    // A new Application over the same stored preferences, as a relaunch sees them.
    void Restart() {
        // The first call moves the test to its own empty directory, named by process id so that
        // parallel runs do not share it; later calls keep it. Only what is stored after the first
        // Restart can therefore be found after the next one.
        if (dataDir.empty()) {
            dataDir = std::filesystem::path(::testing::TempDir()) /
                      ("override-store-" + std::to_string(::getpid()));
            std::filesystem::remove_all(dataDir);
        }
        log.Clear();
        // The old Application goes first, so that two never exist at once over the same directory.
        app.reset();
        Engine::ApplicationOptions options;
        options.dataDir = dataDir;
        app = std::make_unique<Engine::Application>(options);
        app->Start();
    }
    ~OverrideStoreTest() override {
        // The Application is destroyed before its directory is deleted, so nothing it does on
        // shutdown can bring files back.
        app.reset();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
    Engine::LogCapture log;
};

TEST_F(OverrideStoreTest, AFreshInstallHasNoOverrides) {
    Store::Initialize();
    EXPECT_TRUE(Store::IsInitialized());
    EXPECT_TRUE(Store::GetLocalOverrideKeys().empty());
    const Reads reads = ReadAll("core");
    EXPECT_EQ(reads.text, std::make_pair(false, std::string()));
    EXPECT_EQ(reads.truth, std::make_pair(false, false));
    EXPECT_EQ(reads.int32, std::make_pair(false, 0));
    EXPECT_EQ(reads.int64, std::make_pair(false, int64_t{0}));
    EXPECT_EQ(reads.single, std::make_pair(false, 0.0f));
    EXPECT_EQ(reads.wide, std::make_pair(false, 0.0));
    EXPECT_TRUE(SdkLines(log).empty()) << "an absent key is no conversion failure";
}

TEST_F(OverrideStoreTest, ATextOverrideIsStoredAndReadByEveryKindItParsesAs) {
    Store::SetLocalOverride<std::string>("lives", "42");
    Store::SetLocalOverride<std::string>("core", R"({"enabled":false})");
    EXPECT_EQ(PlayerPrefs::GetString(kKeys), R"({"keys":["lives","core"]})");
    // The value is itself JSON kept as text, so its quotes are escaped inside the record.
    EXPECT_EQ(PlayerPrefs::GetString(Record("core")), R"({"type":"String","value":"{\"enabled\":false}"})");
    EXPECT_EQ(Store::GetLocalOverrideKeys(), (std::vector<std::string>{"lives", "core"}));

    const Reads reads = ReadAll("lives");
    EXPECT_EQ(reads.text, std::make_pair(true, std::string("42")));
    EXPECT_EQ(reads.int32, std::make_pair(true, 42));
    EXPECT_EQ(reads.int64, std::make_pair(true, int64_t{42}));
    EXPECT_EQ(reads.single, std::make_pair(true, 42.0f));
    EXPECT_EQ(reads.wide, std::make_pair(true, 42.0));
    // "42" parses as each number kind but not as a truth value, so out of the six reads just this
    // one fails and logs the single warning checked next.
    EXPECT_EQ(reads.truth, std::make_pair(false, false));
    EXPECT_EQ(SdkLines(log),
              (std::vector<std::string>{"warning: Failed to convert override value for key lives"}));

    // Setting again replaces in place.
    Store::SetLocalOverride<std::string>("lives", "4.5");
    // "lives" keeps its first place in the order; removing and adding it again would have put it
    // last.
    EXPECT_EQ(Store::GetLocalOverrideKeys(), (std::vector<std::string>{"lives", "core"}));
    // The warning expected next has the same text as the earlier one, so the log is emptied to
    // prove that this read wrote it.
    log.Clear();
    EXPECT_EQ(Read<int32_t>("lives"), std::make_pair(false, 0));
    EXPECT_EQ(SdkLines(log),
              (std::vector<std::string>{"warning: Failed to convert override value for key lives"}));
    EXPECT_EQ(Read<float>("lives"), std::make_pair(true, 4.5f));
}

TEST_F(OverrideStoreTest, TypedOverridesAreStoredWithTheirKindAndConvertByTheTable) {
    Store::SetLocalOverride<bool>("flag", true);
    Store::SetLocalOverride<int64_t>("wide", 5000000000LL);
    Store::SetLocalOverride<double>("ratio", 0.25);
    Store::SetLocalOverride<float>("small", 1.5f);
    Store::SetLocalOverride<int32_t>("count", -7);
    EXPECT_EQ(PlayerPrefs::GetString(Record("flag")), R"({"type":"Boolean","value":"True"})");
    EXPECT_EQ(PlayerPrefs::GetString(Record("wide")), R"({"type":"Int64","value":"5000000000"})");
    EXPECT_EQ(PlayerPrefs::GetString(Record("ratio")), R"({"type":"Double","value":"0.25"})");
    EXPECT_EQ(PlayerPrefs::GetString(Record("small")), R"({"type":"Single","value":"1.5"})");
    EXPECT_EQ(PlayerPrefs::GetString(Record("count")), R"({"type":"Int32","value":"-7"})");

    EXPECT_EQ(Read<std::string>("flag").second, "True");
    // A Boolean reads as text but not as a number, and a number does not read as a Boolean; the
    // "count" check below covers the other direction.
    EXPECT_EQ(Read<int32_t>("flag").first, false);
    // 5000000000 - 4294967296 = 705032704: a stored Int64 read as int32 is cut to its low half and
    // still counts as found, with no range check.
    EXPECT_EQ(Read<int32_t>("wide"), std::make_pair(true, 705032704)) << "low 32 bits";
    EXPECT_EQ(Read<float>("ratio"), std::make_pair(true, 0.25f));
    EXPECT_EQ(Read<double>("small"), std::make_pair(true, 1.5)) << "through its text";
    EXPECT_EQ(Read<int64_t>("count"), std::make_pair(true, int64_t{-7}));
    EXPECT_EQ(Read<bool>("count").first, false);
}

TEST_F(OverrideStoreTest, StoredRecordsLoadByTheirTypeWordOrAsText) {
    // Type words match in any letter case, and "int" and "long" are accepted beside Int32 and
    // Int64. A value that does not fit its type, or a type that is not known, is kept as text
    // instead of being dropped.
    Stored("int_bad", R"({"type":"int","value":"abc"})");
    Stored("decimal", R"({"type":"Decimal","value":"1.25"})");
    Stored("long", R"({"type":"long","value":"5000000000"})");
    Stored("bool", R"({"type":"BOOLEAN","value":" TRUE "})");
    Stored("single", R"({"type":"single","value":"2.5"})");
    Stored("untyped", R"({"value":"7"})");
    Stored("novalue", R"({"type":"String"})");
    // Index 9 is just after the opening bracket of {"keys":[, so the key without a record comes
    // first in the list. The keys behind it still load, which shows that a missing record is
    // skipped and does not end the loading.
    PlayerPrefs::SetString(kKeys, PlayerPrefs::GetString(kKeys).insert(9, R"("unlisted_record_missing",)"));
    Store::Initialize();

    EXPECT_EQ(Store::GetLocalOverrideKeys(),
              (std::vector<std::string>{"int_bad", "decimal", "long", "bool", "single", "untyped"}));
    EXPECT_EQ(Read<std::string>("int_bad"), std::make_pair(true, std::string("abc")));
    EXPECT_EQ(Read<std::string>("decimal"), std::make_pair(true, std::string("1.25")));
    EXPECT_EQ(Read<int32_t>("long"), std::make_pair(true, 705032704));
    EXPECT_EQ(Read<bool>("bool"), std::make_pair(true, true));
    EXPECT_EQ(Read<float>("single"), std::make_pair(true, 2.5f));
    EXPECT_EQ(Read<int32_t>("untyped"), std::make_pair(true, 7));

    // The expected values are spelled with exact types, since the kind chosen matters as well as
    // the number. 3000000000 is above the int32 maximum of 2147483647 and stays text; it is not
    // wrapped as a read of a stored Int64 would be. Spaces around a number are ignored, and a
    // decimal comma is not accepted.
    const std::pair<std::pair<const char*, const char*>, OverrideValue> parses[] = {
        {{"bool", "false"}, false},
        {{"Boolean", "yes"}, std::string("yes")},
        {{"int32", " -12 "}, int32_t{-12}},
        {{"int", "3000000000"}, std::string("3000000000")},
        {{"INT64", "-5"}, int64_t{-5}},
        {{"float", "1e3"}, 1000.0f},
        {{"double", "0.5"}, 0.5},
        {{"double", "1,5"}, std::string("1,5")},
        {{"string", "x"}, std::string("x")},
        {{"whatever", "1"}, std::string("1")}};
    for (const auto& [input, expected] : parses)
        EXPECT_EQ(Store::ParseOverrideValue(std::string(input.first), input.second), expected)
            << input.first << " " << input.second;
    EXPECT_EQ(Store::ParseOverrideValue(std::nullopt, "1"), OverrideValue(std::string("1")));
}

TEST_F(OverrideStoreTest, LoadingStopsAtMalformedJsonKeepingWhatCameBefore) {
    Stored("first", R"({"type":"String","value":"1"})");
    // The record breaks off in the middle of the JSON. "first" comes before it in the list and is
    // kept, while "after" is never reached although its own record is fine.
    Stored("broken", R"({"type":)");
    Stored("after", R"({"type":"String","value":"3"})");
    Store::Initialize();
    EXPECT_EQ(Store::GetLocalOverrideKeys(), (std::vector<std::string>{"first"}));
    const auto lines = SdkLines(log);
    ASSERT_EQ(lines.size(), 1u);
    // Only the start of the line is compared, because the rest is the parser's own message.
    EXPECT_EQ(lines[0].rfind("warning: Failed to load local overrides: ", 0), 0u) << lines[0];
    EXPECT_TRUE(Store::IsInitialized());

    for (const char* list : {"", R"({"other":[]})", R"({"keys":"first"})"}) {
        // The store loads once per Application, so each list needs a new one. The directory keeps
        // the preferences of the round before, hence the DeleteAll. A valid record for "first" is
        // planted each time to show that it is not picked up without a proper keys array.
        Restart();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(kKeys, list);
        PlayerPrefs::SetString(Record("first"), R"({"type":"String","value":"1"})");
        Store::Initialize();
        EXPECT_TRUE(Store::GetLocalOverrideKeys().empty()) << list;
        EXPECT_TRUE(SdkLines(log).empty()) << list;
    }
}

TEST_F(OverrideStoreTest, OverridesSurviveARelaunchAndInitializeLoadsOnce) {
    // This first call only moves to the kept directory; without it the override would be stored
    // somewhere the relaunch does not look.
    Restart();
    Store::SetLocalOverride<std::string>("early", "1");
    Restart();
    EXPECT_FALSE(Store::HasLocalOverride("early")) << "not loaded before Initialize";
    Store::Initialize();
    EXPECT_EQ(Read<std::string>("early"), std::make_pair(true, std::string("1")));

    // "late" is written behind the store's back, so just a second load could find it.
    Stored("late", R"({"type":"String","value":"3"})");
    Store::Initialize();
    EXPECT_FALSE(Store::HasLocalOverride("late"));
}

TEST_F(OverrideStoreTest, InitializeAddsTheStoredOverridesToThoseSetBefore) {
    Store::SetLocalOverride<std::string>("now", "2");
    // Stored appends to the list that SetLocalOverride has written, so Initialize meets "now" as
    // well as "early". A key already in memory must not be listed twice or lose its value.
    Stored("early", R"({"type":"String","value":"1"})");
    Store::Initialize();
    EXPECT_EQ(Store::GetLocalOverrideKeys(), (std::vector<std::string>{"now", "early"}));
    EXPECT_EQ(Read<std::string>("now").second, "2");
}

TEST_F(OverrideStoreTest, ClearingRemovesTheRecords) {
    Store::SetLocalOverride<std::string>("a", "1");
    Store::SetLocalOverride<std::string>("b", "2");
    const std::string list = PlayerPrefs::GetString(kKeys);
    // Clearing an unknown key must neither rewrite the list nor create a record.
    Store::ClearLocalOverride("never-set");
    EXPECT_EQ(PlayerPrefs::GetString(kKeys), list);
    EXPECT_FALSE(PlayerPrefs::HasKey(Record("never-set")));

    Store::ClearLocalOverride("a");
    EXPECT_FALSE(PlayerPrefs::HasKey(Record("a")));
    EXPECT_EQ(PlayerPrefs::GetString(kKeys), R"({"keys":["b"]})");
    EXPECT_EQ(Read<std::string>("a").first, false);

    Store::SetLocalOverride<std::string>("c", "3");
    Store::ClearAllLocalOverrides();
    // Clearing everything deletes the list preference itself, whereas clearing the last single key
    // is not covered here.
    EXPECT_FALSE(PlayerPrefs::HasKey(kKeys));
    for (const char* key : {"a", "b", "c"})
        EXPECT_FALSE(PlayerPrefs::HasKey(Record(key))) << key;
    EXPECT_TRUE(Store::GetLocalOverrideKeys().empty());
}

TEST_F(OverrideStoreTest, TheDebuggerSettingIsOffByDefaultAndPerApplication) {
    using TessorinSDK::Debugger::DebuggerUtilities;
    EXPECT_FALSE(DebuggerUtilities::IsDebuggerEnabled());
    DebuggerUtilities::SetDebuggerEnabled(true);
    EXPECT_TRUE(DebuggerUtilities::IsDebuggerEnabled());
    Store::Initialize();
    // This is the first Restart of the test, so the new Application starts on an empty directory;
    // both the setting and the initialized flag must be back at their defaults.
    Restart();
    EXPECT_FALSE(DebuggerUtilities::IsDebuggerEnabled());
    EXPECT_FALSE(Store::IsInitialized());
}

// An enum class has int beneath it, so a stored 7 is a legal value even though no enumerator has
// it.
enum class Mode { Off = 0, On = 1 };

TEST_F(OverrideStoreTest, PrefValueReadsOnceAndWritesOnlyChanges) {
    // The stored 2 also beats the default of true: the default counts only when the key is absent.
    PlayerPrefs::SetInt("flag", 2);
    PrefValue<bool> flag("flag", true);
    EXPECT_FALSE(flag.Value()) << "only 1 is true";

    PrefValue<int32_t> absent("absent", 5);
    EXPECT_EQ(absent.Value(), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("absent")) << "the default is not written";

    PrefValue<std::string> name("name", "");
    name.SetValue(""); // before any read: written even though it equals the default
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));
    // Changing the preference directly leaves the cached copy stale on purpose, so that a write
    // skipped by PrefValue can be told from one that was made.
    PlayerPrefs::SetString("name", "behind its back");
    name.SetValue("");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "behind its back") << "the cached value again writes nothing";
    EXPECT_EQ(static_cast<std::string>(name), "");

    PrefValue<bool> other("other", false);
    other.SetValue(true);
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 1);
    PrefValue<float> volume("volume", 0.5f);
    volume.SetValue(0.75f);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    PlayerPrefs::SetInt("mode", 7);
    PrefValue<Mode> mode("mode", Mode::Off);
    EXPECT_EQ(static_cast<int>(mode.Value()), 7) << "any integer is taken";

    Engine::LogCapture engineLog;
    PlayerPrefs::SetString("wide", "1");
    PrefValue<double> wide("wide", 2.0);
    // A double has no matching preference type: the read falls back to the default, the write
    // leaves the stored text alone, and the two uses log one warning each.
    EXPECT_EQ(wide.Value(), 2.0);
    wide.SetValue(3.0);
    EXPECT_EQ(PlayerPrefs::GetString("wide"), "1");
    EXPECT_EQ(engineLog.Messages(Engine::LogLevel::Warning),
              (std::vector<std::string>{"PrefValue: Unsupported type double",
                                        "PrefValue: Unsupported type double"}));
}

} // namespace
