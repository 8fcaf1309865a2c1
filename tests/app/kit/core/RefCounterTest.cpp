/*
 * Checks that a reference counter keyed by owner name raises its listeners only when it changes
 * between empty and held, and that its log lines and owner list agree with that state. The fixture
 * captures the log while a test drives a fresh counter through Acquire, Release or Apply. A
 * provider object is then shown to forward the same calls to a counter of its own. The last two
 * tests, outside the fixture, cover asset type registration and a settings object's defaults,
 * stored fields and failing lookups.
 */
#include "kit/core/RefCounter.h"

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "kit/core/SettingsEditor.h"
#include "kit/variables/KitAssetTypes.h"

using Engine::LogLevel;
using FelsorSDK::Utils::RefCounter;
using FelsorSDK::Utils::RefCounterProvider;

namespace {

// The stderr switch is global to the process, so TearDown turns it back on; otherwise later tests
// would inherit the muted state.
class RefCounterTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
    Engine::LogCapture logs;
};

// Each step is (owner, acquire); the table gives, after every step, whether the listener was
// raised and the log line it wrote.
TEST_F(RefCounterTest, ListenersHearOnlyTheFirstHoldAndTheLastRelease) {
    // The count in line is the owner's own, while heldAfter covers all owners. In the second case
    // B's acquire reports 1 although A holds too, and A's release reports 0 while B still keeps
    // the counter held.
    struct Step {
        const char* owner;
        bool acquire;
        bool raised;
        const char* line;
        bool heldAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"same owner twice",
         {{"A", true, true, "[acquire] Owner: A. Refs left: 1", true},
          {"A", true, false, "[acquire] Owner: A. Refs left: 2", true},
          {"A", false, false, "[release] Owner: A. Refs left: 1", true}}},
        {"two owners",
         {{"A", true, true, "[acquire] Owner: A. Refs left: 1", true},
          {"B", true, false, "[acquire] Owner: B. Refs left: 1", true},
          {"A", false, false, "[release] Owner: A. Refs left: 0", true},
          {"B", false, true, "[release] Owner: B. Refs left: 0", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefCounter counter;
        int raises = 0;
        std::vector<bool> seen;
        counter.AddListener([&] {
            ++raises;
            seen.push_back(counter.NotEmpty());
        });
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.line);
            // The check below compares the whole list of Info messages, so a line left over from
            // the previous step would fail it.
            logs.Clear();
            const int before = raises;
            counter.Apply(step.owner, step.acquire);
            EXPECT_EQ(raises - before, step.raised ? 1 : 0);
            EXPECT_EQ(logs.Messages(LogLevel::Info), std::vector<std::string>{step.line});
            EXPECT_EQ(counter.NotEmpty(), step.heldAfter);
            EXPECT_EQ(counter.IsEmpty(), !step.heldAfter);
        }
        // A listener reads the new state: held at the first raise, empty at the last.
        if (seen.size() == 2) {
            // The first case ends with A still holding once, so it raises a single time and skips
            // this check; only the two-owner case gets here.
            EXPECT_EQ(seen, (std::vector<bool>{true, false}));
        }
    }
}

TEST_F(RefCounterTest, UnknownReleaseIsAnErrorAndNothingElse) {
    RefCounter counter;
    int raises = 0;
    counter.AddListener([&] { ++raises; });
    counter.Acquire("A");
    logs.Clear();
    // A's first hold has already raised the listener once, so the count restarts to show the
    // failed release alone.
    raises = 0;
    counter.Release("C");
    EXPECT_EQ(logs.Messages(LogLevel::Error), std::vector<std::string>{"[release] Owner C not found."});
    EXPECT_TRUE(logs.Messages(LogLevel::Info).empty());
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(counter.References(), std::vector<std::string>{"A"});
}

// The list L1, L2, L1 runs from the back. Removing L1 takes its earliest entry and leaves L2, L1,
// which runs as L1, L2; taking the latest entry would give L2, L1 instead.
TEST_F(RefCounterTest, ListenersRunLastAddedFirstAndRemoveTakesOne) {
    RefCounter counter;
    std::vector<std::string> order;
    Engine::Action l1 = [&] { order.push_back("L1"); };
    Engine::Action l2 = [&] { order.push_back("L2"); };
    counter.AddListener(l1);
    counter.AddListener(l2);
    counter.AddListener(l1);
    counter.Acquire("A");
    EXPECT_EQ(order, (std::vector<std::string>{"L1", "L2", "L1"}));
    order.clear();
    counter.RemoveListener(l1);
    counter.Release("A");
    EXPECT_EQ(order, (std::vector<std::string>{"L1", "L2"}));
}

TEST_F(RefCounterTest, ResetEmptiesWithoutRaising) {
    RefCounter counter;
    int raises = 0;
    counter.AddListener([&] { ++raises; });
    counter.Acquire("A");
    counter.Acquire("B");
    logs.Clear();
    counter.ResetReferences();
    // This one raise comes from A's first hold. B's hold and the reset add none, although the
    // reset takes the counter from held to empty.
    EXPECT_EQ(raises, 1);
    EXPECT_TRUE(counter.IsEmpty());
    EXPECT_EQ(logs.Messages(LogLevel::Info),
              std::vector<std::string>{"[reset] All references have been cleared."});
    // Empty again, so the next hold is a first hold.
    counter.Acquire("A");
    EXPECT_EQ(raises, 2);
}

TEST_F(RefCounterTest, ProviderForwardsToItsOwnCounter) {
    auto provider = Engine::ScriptableObject::CreateInstance<RefCounterProvider>();
    int raises = 0;
    provider->AddListener([&] { ++raises; });
    provider->Acquire("A");
    EXPECT_TRUE(provider->NotEmpty());
    EXPECT_EQ(provider->counter.References(), std::vector<std::string>{"A"});
    provider->Apply("A", false);
    EXPECT_TRUE(provider->IsEmpty());
    // One raise for the first hold, one for the release that empties the counter; Apply with false
    // acts as a release.
    EXPECT_EQ(raises, 2);
    // The counter is not a stored field.
    Engine::FieldRegistry fields;
    provider->DeclareFields(fields);
    EXPECT_TRUE(fields.Entries().empty());
}

TEST(KitAssetTypesTest, HoldCounterAndEditorSettingsLoadFromAssetFiles) {
    Engine::Application app;
    FelsorSDK::RegisterKitAssetTypes();
    EXPECT_TRUE(Engine::Assets::HasType("RefCounterProvider"));
    EXPECT_TRUE(Engine::Assets::HasType("SettingsEditor"));
}

TEST(SettingsEditorTest, StoredValuesDefaultsAndEditorCallsFailToTheCaller) {
    Engine::Application app;
    using FelsorSDK::Utils::SettingsEditor;
    EXPECT_STREQ(SettingsEditor::AssetDatabaseSearchString, "t:SOArchitecture_Settings");
    EXPECT_STREQ(SettingsEditor::DefaultNewSettingsLocation, "Assets\\");
    // The escaped pair in the literal is a single backslash: six letters plus one make 7.
    EXPECT_EQ(std::string(SettingsEditor::DefaultNewSettingsLocation).size(), 7u);
    EXPECT_STREQ(SettingsEditor::DefaultNewSettingsName, "SOArchitecture_Settings.asset");

    auto settings = Engine::ScriptableObject::CreateInstance<SettingsEditor>();
    EXPECT_EQ(settings->CodeGenerationTargetDirectory(), "CODE_GENERATION");
    EXPECT_FALSE(settings->CodeGenerationAllowOverwrite());
    EXPECT_EQ(settings->DefaultCreateAssetMenuOrder(), 120);
    // The keys are the stored field names and must match letter for letter,
    // _defualtCreateAssetMenuOrder included. Writing the object out again gives the same names in
    // the same order.
    Engine::JsonUtility::FromJsonOverwrite(R"({"_codeGenerationTargetDirectory":"Gen",
        "_codeGenerationAllowOverwrite":true,"_defualtCreateAssetMenuOrder":7})",
                                           *settings);
    EXPECT_EQ(
        Engine::JsonUtility::ToJsonValue(*settings).dump(),
        R"({"_codeGenerationTargetDirectory":"Gen","_codeGenerationAllowOverwrite":true,"_defualtCreateAssetMenuOrder":7})");
    EXPECT_EQ(settings->CodeGenerationTargetDirectory(), "Gen");
    EXPECT_TRUE(settings->CodeGenerationAllowOverwrite());
    EXPECT_EQ(settings->DefaultCreateAssetMenuOrder(), 7);

    EXPECT_EQ(SettingsEditor::Instance(), nullptr);
    EXPECT_EQ(SettingsEditor::GetInstance(), nullptr);
    EXPECT_THROW(SettingsEditor::FindInstanceInProject(), FelsorSDK::NullReferenceException);
    EXPECT_THROW(SettingsEditor::CreateInstance(), FelsorSDK::NullReferenceException);
    // The failed CreateInstance leaves no half-made instance behind.
    EXPECT_EQ(SettingsEditor::Instance(), nullptr);
}

} // namespace
