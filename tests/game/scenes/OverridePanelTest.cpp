// The override panel of the remote values, built by the game's builder with its row templates:
// the kinds it guesses, the search, the switches and what each change stores.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "app/kit/remoteconfig/FakeRemoteConfigClient.h"
#include "kit/remoteconfig/RcOverridePanel.h"
#include "kit/remoteconfig/RcOverridesController.h"
#include "scenes/SceneBuilders.h"

namespace {

using namespace FelsorSDK::RemoteConfigOverride;
using Kind = RcOverridePanel::Kind;

// The stored JSON is compared with this text character by character, so its field order and lack
// of spaces are part of what the tests check.
constexpr const char* kLevelJson = R"({"coins":10,"bonus":true})";

class OverridePanelTest : public ::testing::Test {
protected:
    OverridePanelTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        // "TRUE" and " 12.50 " are deliberately untidy: the panel must recognise their kinds all
        // the same and show them as "true" and "12.5".
        service = &FakeRemoteConfigClient::Install({{"skin_name", "default"},
                                                    {"debug_enabled", "TRUE"},
                                                    {"interstitial_delay", " 12.50 "},
                                                    {"empty_value", ""},
                                                    {"settings", "{}"},
                                                    {"level_balance", kLevelJson}});
    }
    ~OverridePanelTest() override {
        // The app is destroyed first, while stderr is still off, so whatever it logs on the way
        // out stays out of the test output.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void Stored(bool enabled, std::vector<RcOverrideEntry> entries) {
        RcOverrideState state;
        state.enabled = enabled;
        state.entries = std::move(entries);
        RcOverridesStorage::Save(state);
        // Save only writes the storage. The controller keeps its own state, so without the reload
        // it would go on working with the old entries.
        RcOverridesController::ReloadFromPrefs();
    }
    static RcOverrideEntry Entry(std::string key, Kind type, std::string value) {
        RcOverrideEntry entry;
        entry.key = std::move(key);
        entry.type = type;
        entry.valueRaw = std::move(value);
        return entry;
    }
    // The window has to be made active and stepped once before its rows can be relied on. A test
    // that changes the panel before it is filled must do these steps itself.
    RcOverridePanel* Open() {
        window = Infrastructure::SceneBuilders::MakeOverridePanel(21);
        window->SetActive(true);
        app->Step(0.02f);
        return window->GetComponentInChildren<RcOverridePanel>(true);
    }
    // A key shown in a JSON row is not found here and gives null, as does an unknown key. Empty
    // references in the list are passed over.
    static RcOverrideRow* Row(RcOverridePanel* panel, const std::string& key) {
        for (const auto& row : panel->Rows())
            if (row && row->Key() == key) return row.Get();
        return nullptr;
    }
    static RcJsonOverrideRow* JsonRow(RcOverridePanel* panel, const std::string& key) {
        for (const auto& row : panel->JsonRows())
            if (row && row->Key() == key) return row.Get();
        return nullptr;
    }
    // Keys come back in stored order, which one test relies on, and an entry without a key is
    // listed as an empty string.
    static std::vector<std::string> StoredKeys() {
        std::vector<std::string> keys;
        for (const auto& entry : RcOverridesStorage::Load().entries)
            keys.push_back(entry.key.value_or(""));
        return keys;
    }

    std::unique_ptr<Engine::Application> app;
    FakeRemoteConfigClient* service = nullptr;
    Engine::GameObject* window = nullptr;
};

TEST_F(OverridePanelTest, EveryKeyGetsARowOfTheKindItsValueLooksLike) {
    RcOverridePanel* panel = Open();
    ASSERT_TRUE(panel);
    struct Case {
        const char* key;
        Kind kind;
        const char* shown;
    };
    const Case cases[] = {
        {"debug_enabled", Kind::BOOLEAN, "true"}, {"interstitial_delay", Kind::NUMBER, "12.5"},
        {"settings", Kind::JSON, "{}"},           {"empty_value", Kind::STRING, ""},
        {"skin_name", Kind::STRING, "default"},   {"level_balance", Kind::JSON, kLevelJson},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // at() throws for a key the panel does not know, so a missing key fails the test instead
        // of quietly adding a blank entry.
        const auto& [kind, shown] = panel->ValuesByKey().at(c.key);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(shown, c.shown);
        // For empty_value the guess is asked with no value at all, so the case of an absent value
        // is covered too. It has to give STRING, the same kind the panel settled on.
        EXPECT_EQ(RcOverridePanel::GuessType(std::string(c.key) == "empty_value"
                                                 ? std::optional<std::string>()
                                                 : std::optional<std::string>(service->values[c.key])),
                  c.kind);
    }
    // Six keys split into four plain rows and two JSON rows. An empty object counts as JSON, so
    // settings is one of the two, beside level_balance.
    EXPECT_EQ(panel->Rows().size(), 4u);
    EXPECT_EQ(panel->JsonRows().size(), 2u) << "JSON keys get JSON rows";
    EXPECT_EQ(Row(panel, "interstitial_delay")->configValueText->GetText(), "12.5");
    EXPECT_FALSE(Row(panel, "interstitial_delay")->valueField->GetGameObject()->ActiveSelf())
        << "the input shows only while overridden";
}

TEST_F(OverridePanelTest, TheSearchIgnoresCaseAndBlanksShowEveryRow) {
    RcOverridePanel* panel = Open();
    struct Case {
        const char* query;
        bool skinShown;
        bool levelShown;
    };
    // "SKIN" must match skin_name despite its case, and "balance" must match in the middle of
    // level_balance. Three blanks are not searched for literally but count as no query.
    for (const Case& c : {Case{"SKIN", true, false}, Case{"   ", true, true}, Case{"balance", false, true}}) {
        SCOPED_TRACE(c.query);
        panel->searchField->SetText(c.query);
        EXPECT_EQ(Row(panel, "skin_name")->GetGameObject()->ActiveSelf(), c.skinShown);
        EXPECT_EQ(JsonRow(panel, "level_balance")->GetGameObject()->ActiveSelf(), c.levelShown);
    }
    // The last query, "balance", left skin_name hidden, so seeing that row again shows that
    // clearing resets the filter as well as the text in the field.
    panel->ClearSearchQuery();
    EXPECT_TRUE(Row(panel, "skin_name")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->searchField->GetText(), "");
}

TEST_F(OverridePanelTest, TickingARowStoresItsTextAndClearLeavesNothingSwitchedOn) {
    RcOverridePanel* panel = Open();
    panel->enableOverridesToggle->SetIsOn(true);
    EXPECT_TRUE(RcOverridesStorage::Load().enabled);
    app->Step(0.02f); // the rows of the list just shown start
    RcOverrideRow* skin = Row(panel, "skin_name");
    // Nothing is typed before the tick: the entry takes what the field already holds, which is the
    // remote value.
    skin->overrideToggle->SetIsOn(true);
    auto state = RcOverridesStorage::Load();
    ASSERT_EQ(state.entries.size(), 1u);
    EXPECT_EQ(state.entries[0].valueRaw.value_or("?"), "default") << "the remote value, as the field held it";
    // The text is set without notifying, so the explicit call after it is the one thing that
    // stores "winter".
    skin->valueField->SetTextWithoutNotify("winter");
    skin->SetOverrideValue("winter");
    EXPECT_EQ(RcOverridesController::GetString("skin_name", ""), "winter");

    panel->Clear();
    state = RcOverridesStorage::Load();
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(state.entries.empty());
    EXPECT_FALSE(panel->enableOverridesToggle->IsOn());
    app->Step(0.02f);
    // The rows are read from the panel again after the clear and one step, and the earlier skin
    // pointer is no longer used.
    for (const auto& row : panel->Rows())
        EXPECT_FALSE(row->IsOverriden()) << row->Key();
    // The controller falls back to the remote value, "default", and not to the empty string passed
    // as the caller's own fallback.
    EXPECT_EQ(RcOverridesController::GetString("skin_name", ""), "default");
}

TEST_F(OverridePanelTest, AJsonRowStoresOnlyWhileAFieldIsOnOrItsMasterSwitchIs) {
    RcOverridePanel* panel = Open();
    panel->enableOverridesToggle->SetIsOn(true);
    RcJsonOverrideRow* row = JsonRow(panel, "level_balance");
    ASSERT_EQ(row->FieldRows().size(), 2u);
    RcJsonFieldRow* coins = row->FieldRows()[0].Get();
    ASSERT_EQ(coins->FieldPath(), "coins");
    coins->overrideToggle->SetIsOn(true);
    coins->numberInput->SetText("25");
    // SetText alone does not finish an edit. The end-of-edit event is invoked by hand, as leaving
    // the field would do, and the new number is stored from there.
    coins->numberInput->onEndEdit.Invoke("25");
    EXPECT_TRUE(row->IsOverridden());
    EXPECT_EQ(row->overrideCountText->GetText(), "(1 overrides)");
    auto state = RcOverridesStorage::Load();
    ASSERT_EQ(state.entries.size(), 1u);
    // Only coins changes, from 10 to 25. The number stays unquoted, while bonus and the order of
    // the fields are kept.
    EXPECT_EQ(state.entries[0].valueRaw.value_or(""), R"({"coins":25,"bonus":true})");

    // The last active field off: the row's switch follows and nothing is stored.
    coins->overrideToggle->SetIsOn(false);
    EXPECT_FALSE(row->IsOverridden());
    EXPECT_EQ(row->overrideCountText->GetText(), "");
    EXPECT_TRUE(RcOverridesStorage::Load().entries.empty());

    // The master switch on without a field: the remote JSON unchanged, every record inactive.
    row->overrideToggle->SetIsOn(true);
    state = RcOverridesStorage::Load();
    ASSERT_EQ(state.entries.size(), 1u);
    EXPECT_EQ(state.entries[0].valueRaw.value_or(""), kLevelJson);
    ASSERT_TRUE(state.entries[0].jsonFieldOverrides);
    EXPECT_EQ(state.entries[0].jsonFieldOverrides->size(), 2u);
    for (const auto& field : *state.entries[0].jsonFieldOverrides)
        EXPECT_FALSE(field.isOverridden);

    // A field on, then the master switch off: the field rows are rebuilt without overrides.
    row->FieldRows()[1]->overrideToggle->SetIsOn(true);
    // The count is one and not two: coins was switched off earlier, and turning the master switch
    // on did not bring it back.
    EXPECT_EQ(row->ActiveCount(), 1);
    row->overrideToggle->SetIsOn(false);
    EXPECT_EQ(row->ActiveCount(), 0);
    app->Step(0.02f);
    // Switching the master off replaces the field rows, so they are fetched again here and
    // pointers such as coins must not be used any more.
    for (const auto& field : row->FieldRows())
        EXPECT_FALSE(field->IsOverridden());
    EXPECT_TRUE(RcOverridesStorage::Load().entries.empty());
}

TEST_F(OverridePanelTest, WithoutAJsonRowTemplateAJsonKeyGetsAPlainRowOverriddenWhole) {
    window = Infrastructure::SceneBuilders::MakeOverridePanel(21);
    RcOverridePanel* panel = window->GetComponentInChildren<RcOverridePanel>(true);
    // The template must be taken away before the window becomes active, because the rows are built
    // from it then. That is why this test does not call Open.
    panel->jsonRowTemplate = {};
    window->SetActive(true);
    panel->enableOverridesToggle->SetIsOn(true);
    app->Step(0.02f);
    EXPECT_TRUE(panel->JsonRows().empty());
    RcOverrideRow* row = Row(panel, "level_balance");
    ASSERT_TRUE(row);
    row->overrideToggle->SetIsOn(true);
    row->valueField->SetTextWithoutNotify(R"({"coins":1})");
    row->SetOverrideValue(R"({"coins":1})");
    auto state = RcOverridesStorage::Load();
    ASSERT_EQ(state.entries.size(), 1u);
    // The entry keeps the JSON kind although a plain row edited it, and its text replaces the
    // whole value: bonus is gone, not merged in from the remote JSON.
    EXPECT_EQ(state.entries[0].type, Kind::JSON);
    EXPECT_EQ(state.entries[0].valueRaw.value_or(""), R"({"coins":1})");
}

TEST_F(OverridePanelTest, AnUnlistedKeysEntryGoesOnlyOnceThisRunHasFetched) {
    for (bool fetched : {false, true}) {
        SCOPED_TRACE(fetched ? "after a fetch" : "before any fetch");
        // The old app goes before the new one is made, so two never exist at once and each round
        // starts with its own app and fake client.
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        service = &FakeRemoteConfigClient::Install({{"skin_name", "default"}});
        service->fetched = fetched;
        // The entries are stored before the panel opens, since it reads them on opening. The
        // client lists only skin_name, which leaves retired_key as the unlisted one.
        Stored(true,
               {Entry("retired_key", Kind::STRING, "kept?"), Entry("skin_name", Kind::STRING, "winter")});
        RcOverridePanel* panel = Open();
        EXPECT_TRUE(Row(panel, "skin_name")->IsOverriden());
        EXPECT_EQ(Row(panel, "skin_name")->Value(), "winter");
        // Before a fetch the missing key may simply not have arrived yet, so its entry is kept. It
        // was stored first but comes back last: the panel writes the listed keys ahead of the
        // unlisted ones.
        EXPECT_EQ(StoredKeys(), fetched ? std::vector<std::string>{"skin_name"}
                                        : (std::vector<std::string>{"skin_name", "retired_key"}));
    }
}

} // namespace
