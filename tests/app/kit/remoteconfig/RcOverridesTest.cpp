/*
 * Follows an override from storage to the typed getters. RcOverridesStorage keeps the state as
 * JSON text in PlayerPrefs, RcOverridesController holds it in memory with an index by key, and
 * lookups answer from an override when one applies, else from the fake service. Order matters: a
 * state has to be saved before Init, and without Init no override is found. The controller's state
 * is shared between calls, so the fixture resets it around each test.
 */
#include "kit/remoteconfig/RcOverridesController.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "app/kit/remoteconfig/FakeRemoteConfigClient.h"

using namespace FelsorSDK::RemoteConfigOverride;
using Engine::PlayerPrefs;

namespace {

// Has to equal the key RcOverridesStorage uses, because the tests plant and read the stored text
// directly through it.
const char* const kKey = "rc_overrides_json";

// Drops one final newline, which the file may end with but the stored text does not. A file that
// cannot be opened gives an empty string, so the comparison fails rather than the read.
std::string Golden(const char* name) {
    std::ifstream file(std::filesystem::path(TESTS_DIR) / "app/kit/remoteconfig/golden" / name);
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    if (!content.empty() && content.back() == '\n') content.pop_back();
    return content;
}

// Leaves jsonFieldOverrides untouched; tests that need field overrides set them on the returned
// entry.
RcOverrideEntry Entry(std::optional<std::string> key, RcValueType type, std::optional<std::string> value) {
    RcOverrideEntry entry;
    entry.key = std::move(key);
    entry.type = type;
    entry.valueRaw = std::move(value);
    return entry;
}

class RcOverridesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        // Run before and after each test, as the controller is reached through static calls and
        // would otherwise carry its state from one test into the next.
        Engine::RunStaticResets();
        ASSERT_TRUE(PlayerPrefs::Open(""));
        service = &FakeRemoteConfigClient::Install();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Engine::RunStaticResets();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Stores the overrides as the panel would and loads them as start-up does.
    void Stored(bool enabled, std::vector<RcOverrideEntry> entries) {
        RcOverrideState state;
        state.enabled = enabled;
        state.entries = std::move(entries);
        // Save has to come first: Init builds its index from the state it finds, and entries saved
        // later would stay unseen until a reload.
        RcOverridesStorage::Save(state);
        RcOverridesController::Init();
    }

    // Not freed by the fixture. Tests change its values even after Init to play a service whose
    // answers move.
    FakeRemoteConfigClient* service = nullptr;
};

TEST_F(RcOverridesTest, SaveWritesTheGoldenTextWithNormalisedValues) {
    RcOverrideState state;
    state.enabled = true;
    state.entries.push_back(Entry("speed", RcValueType::NUMBER, "1.50"));
    state.entries.push_back(Entry("flag", RcValueType::BOOLEAN, "yes"));
    auto json = Entry("cfg", RcValueType::JSON, R"({"a":1,"b":"x"})");
    // The last member is the active flag: "a" is on and "b" is off, which is why
    // GetActiveJsonOverrides counts one entry after loading.
    json.jsonFieldOverrides = std::vector<RcJsonFieldOverride>{{"a", JsonFieldType::INT, "2", true},
                                                               {"b", JsonFieldType::STRING, "x", false}};
    state.entries.push_back(json);
    // With neither key nor value, this entry checks that absence survives the round trip and does
    // not turn into an empty key.
    state.entries.push_back(Entry(std::nullopt, RcValueType::STRING, std::nullopt));

    RcOverridesStorage::Save(state);
    EXPECT_EQ(PlayerPrefs::GetString(kKey), Golden("rc_overrides_json.json"));
    EXPECT_EQ(state.entries[1].valueRaw, "true") << "normalised in place";

    // Read back, the golden text is the same state again.
    auto loaded = RcOverridesStorage::Load();
    RcOverridesStorage::Save(loaded);
    EXPECT_EQ(PlayerPrefs::GetString(kKey), Golden("rc_overrides_json.json"));
    ASSERT_EQ(loaded.entries.size(), 4u);
    EXPECT_FALSE(loaded.entries[3].key);
    EXPECT_EQ(loaded.entries[2].GetActiveJsonOverrides().size(), 1u);
}

// Loading is all or nothing: one bad entry, such as a kind of "x", discards the whole state,
// including an "enabled" that was readable. The store is not rewritten, so the text remains there
// unchanged.
TEST_F(RcOverridesTest, UnreadableStoredTextGivesAnEmptySwitchedOffStateAndStaysStored) {
    const char* const texts[] = {
        "not json",
        "null",
        "[]",
        R"({"enabled": true, "entries": null})",
        R"({"enabled": "yes", "entries": []})",
        R"({"enabled": true, "entries": [{"key": "a", "type": "x"}]})",
        R"({"enabled": true, "entries": [null]})",
        R"({"enabled": true, "entries": [{"key": 5}]})",
    };
    for (const char* text : texts) {
        PlayerPrefs::SetString(kKey, text);
        const auto state = RcOverridesStorage::Load();
        EXPECT_FALSE(state.enabled) << text;
        EXPECT_TRUE(state.entries.empty()) << text;
        EXPECT_EQ(PlayerPrefs::GetString(kKey), text);
    }
    // Members it does not know are ignored; a stored "yes" comes back normalised.
    PlayerPrefs::SetString(
        kKey, R"({"extra": 1, "enabled": true, "entries": [{"key": "k", "type": 2, "valueRaw": "yes"}]})");
    // Kind 2 is BOOLEAN, which is why "yes" becomes "true" on loading; as a STRING it would have
    // stayed "yes".
    const auto state = RcOverridesStorage::Load();
    EXPECT_TRUE(state.enabled);
    ASSERT_EQ(state.entries.size(), 1u);
    EXPECT_EQ(state.entries[0].valueRaw, "true");

    // Removes the key itself rather than storing an empty state.
    RcOverridesStorage::Clear();
    EXPECT_FALSE(PlayerPrefs::HasKey(kKey));
}

// Walks through the two stages of becoming visible: CurrentState loads the state on demand, but
// lookups also need the index that Init builds. Service and override hold 3 and 7 for the same
// key, so the number shows which one answered.
TEST_F(RcOverridesTest, OverridesAreVisibleOnlyWhileSwitchedOnAndAfterInit) {
    service->values = {{"speed", "3"}, {"title", "remote"}};
    RcOverrideState state;
    state.enabled = true;
    state.entries.push_back(Entry("speed", RcValueType::NUMBER, "7"));
    RcOverridesStorage::Save(state);

    EXPECT_TRUE(RcOverridesController::CurrentState().enabled) << "loaded on first use";
    EXPECT_FALSE(RcOverridesController::HasOverride("speed")) << "no index before Init";
    EXPECT_EQ(RcOverridesController::GetInt("speed", 0), 3);

    RcOverridesController::Init();
    EXPECT_TRUE(RcOverridesController::HasOverride("speed"));
    EXPECT_EQ(RcOverridesController::GetInt("speed", 0), 7);

    // CurrentState hands out the live state, so the switch works at once without another Init. The
    // change is not saved; the store still says enabled, which the reload at the end depends on.
    RcOverridesController::CurrentState().enabled = false;
    EXPECT_FALSE(RcOverridesController::HasOverride("speed"));
    EXPECT_EQ(RcOverridesController::GetInt("speed", 0), 3);
    EXPECT_EQ(RcOverridesController::GetEntryType("speed"), RcValueType::NUMBER) << "kind ignores the switch";
    // Starts at -1 to show that a failed TryGetValue still writes to its target, setting it to 0.
    int32_t value = -1;
    EXPECT_FALSE(RcOverridesResolver::TryGetValue("speed", value));
    EXPECT_EQ(value, 0);

    // A second Init keeps what is in memory; a reload reads the store again.
    RcOverridesController::Init();
    EXPECT_FALSE(RcOverridesController::CurrentState().enabled);
    RcOverridesController::ReloadFromPrefs();
    EXPECT_TRUE(RcOverridesController::HasOverride("speed"));
}

// An override's declared kind does not have to match the getter: the text is read again in the
// kind the caller asks for. If that reading fails, the service answers, not the caller's default.
TEST_F(RcOverridesTest, TypedGettersReadTheOverrideInTheCallersKindElseTheService) {
    service->values = {{"n", "5"}, {"b", "false"}, {"s", "remote"}, {"bad", "zz"}};
    Stored(true, {Entry("n", RcValueType::NUMBER, "4294967297"), Entry("b", RcValueType::NUMBER, "1"),
                  Entry("s", RcValueType::BOOLEAN, "on"), Entry("frac", RcValueType::NUMBER, "2.5"),
                  Entry("", RcValueType::STRING, "never"), Entry("dup", RcValueType::STRING, "first"),
                  Entry("dup", RcValueType::STRING, "second")});

    // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1, while GetLong returns it whole.
    EXPECT_EQ(RcOverridesController::GetInt("n", 0), 1) << "the low 32 bits";
    EXPECT_EQ(RcOverridesController::GetLong("n", 0), 4294967297LL);
    EXPECT_TRUE(RcOverridesController::GetBool("b", false)) << "a NUMBER 1 normalised as BOOLEAN";
    // The BOOLEAN entry was stored as "on" and normalised, so a text read gives "true", not "on"
    // and not the service's "remote".
    EXPECT_EQ(RcOverridesController::GetString("s", "d"), "true");
    EXPECT_EQ(RcOverridesController::GetLong("frac", 0), 0)
        << "2.5 is no integer: the service, which lacks it";
    EXPECT_DOUBLE_EQ(RcOverridesController::GetDouble("frac", 0), 2.5);
    EXPECT_FALSE(RcOverridesController::HasOverride("")) << "an empty key is never found";
    EXPECT_EQ(RcOverridesController::GetString("dup", "d"), "second") << "the later entry wins";
    EXPECT_EQ(RcOverridesController::GetString("absent", "d"), "d");
    EXPECT_EQ(RcOverridesController::GetLong("absent", 9), 0) << "numbers fall back to the service's reading";
    // No override exists for "bad", and the service's "zz" is no number, so the result is 0 and
    // not the default 9.
    EXPECT_EQ(RcOverridesController::GetInt("bad", 9), 0);

    float single = -1;
    EXPECT_TRUE(RcOverridesResolver::TryGetValue("frac", single));
    EXPECT_FLOAT_EQ(single, 2.5f);
    int32_t whole = -1;
    // The result tells that an override entry exists, not that its value was usable: 2.5 is no
    // integer, the service lacks the key, and 0 is delivered together with true.
    EXPECT_TRUE(RcOverridesResolver::TryGetValue("frac", whole)) << "true even when the getter fell through";
    EXPECT_EQ(whole, 0);
    int64_t wide = -1;
    // The 64-bit form answers false for the key GetLong reads above, and its target is cleared to
    // 0.
    EXPECT_FALSE(RcOverridesResolver::TryGetValue("n", wide));
    EXPECT_EQ(wide, 0);
    double number = -1;
    EXPECT_FALSE(RcOverridesResolver::TryGetValue("n", number));
}

TEST_F(RcOverridesTest, JsonFieldOverridesLayOverTheLiveRemoteValue) {
    service->values = {{"cfg", R"({"a": 1, "b": "x"})"}};
    // The entry's own text is out of date on purpose. With an active field override the base is
    // the service's current text, so neither 0 nor "stale" may show up in the results.
    auto withFields = Entry("cfg", RcValueType::JSON, R"({"a":0,"b":"stale"})");
    withFields.jsonFieldOverrides = std::vector<RcJsonFieldOverride>{{"a", JsonFieldType::INT, "2", true}};
    // Its only field override is switched off, so the service's text is returned untouched, with
    // its blanks; the entry's own "{}" is not used either.
    auto inactive = Entry("quiet", RcValueType::JSON, "{}");
    inactive.jsonFieldOverrides = std::vector<RcJsonFieldOverride>{{"a", JsonFieldType::INT, "2", false}};
    // The service has no such key, so there is nothing to lay the field over: the result is "{}",
    // neither {"a":2} nor the default.
    auto missing = Entry("gone", RcValueType::JSON, "{}");
    missing.jsonFieldOverrides = std::vector<RcJsonFieldOverride>{{"a", JsonFieldType::INT, "2", true}};
    // "whole" has no field overrides, and in that case the entry's own text replaces the service's
    // value.
    Stored(true, {withFields, inactive, missing, Entry("whole", RcValueType::JSON, R"({"w":1})")});

    EXPECT_EQ(RcOverridesController::GetJson("cfg", "d"), R"({"a":2,"b":"x"})");
    // Changed without another Init: the merge happens at the read, so "b" follows the service
    // while "a" stays at 2.
    service->values["cfg"] = R"({"a": 1, "b": "changed"})";
    EXPECT_EQ(RcOverridesController::GetJson("cfg", "d"), R"({"a":2,"b":"changed"})")
        << "follows the service";
    service->values["quiet"] = R"({ "a": 5 })";
    EXPECT_EQ(RcOverridesController::GetJson("quiet", "d"), R"({ "a": 5 })") << "nothing active: as served";
    EXPECT_EQ(RcOverridesController::GetJson("gone", "d"), "{}");
    EXPECT_EQ(RcOverridesController::GetJson("whole", "d"), R"({"w":1})");

    std::string text;
    EXPECT_TRUE(RcOverridesResolver::TryGetValue("cfg", text));
    EXPECT_EQ(text, R"({"a":2,"b":"changed"})");
}

} // namespace
