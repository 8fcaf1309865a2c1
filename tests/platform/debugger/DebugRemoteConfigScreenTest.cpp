#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Externals/Clipboard.h"
#include "app/kit/remoteconfig/FakeRemoteConfigClient.h"
#include "core/remoteconfig/RemoteConfig.h"
#include "debugger/DebugScreenTables.h"
#include "debugger/RcDiffChecker.h"
#include "debugger/RemoteConfigOverrideManager.h"
#include "debugger/screens/DebugRemoteConfigScreen.h"
#include "debugger/widgets/InputFieldWidget.h"
#include "platform/debugger/DebuggerTesting.h"

using namespace DebuggerTesting;
using namespace TessorinSDK::Debugger;
using Engine::PlayerPrefs;
using Mode = DebugRemoteConfigScreen::ScreenMode;
using Store = RemoteConfigOverrideManager;

namespace {

std::optional<std::string> Stored(const std::string& key) {
    std::string text;
    if (!Store::TryGetOverride<std::string>(key, text)) return std::nullopt;
    return text;
}

bool Active(Engine::Component* component) {
    return component && component->GetGameObject()->ActiveInHierarchy();
}

class RemoteConfigScreenTest : public DebuggerTest {
protected:
    RemoteConfigScreenTest() { DebuggerUtilities::SetDebuggerEnabled(true); }

    // The shipped screen list, the panel opened and the screen chosen on the home screen.
    DebugRemoteConfigScreen* OpenScreen(std::map<std::string, std::string> remoteValues) {
        FakeRemoteConfigClient::Install(std::move(remoteValues));
        // This screen alone: the tester screens have suites of their own.
        DebugScreenTables::SelfRegisteringScreens().clear();
        BuildPanel(ScreenData({DebugRemoteConfigScreen::kTemplateName}));
        OpenPanel();
        EXPECT_EQ(HomeButtons(), std::vector<std::string>{"Remote Config"});
        auto* home = Controller()->ScreenStack().front().Get();
        for (const auto& widget : home->widgets())
            if (auto* button = dynamic_cast<SimpleButtonWidget*>(widget.Get()))
                Tap(button->_button->GetGameObject());
        screen = dynamic_cast<DebugRemoteConfigScreen*>(Controller()->TopScreen());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    void TapMode(Engine::UI::Button* button) { Tap(button->GetGameObject()); }
    // After a frame, so the rows stand where the last change (the restart label) moved them.
    void TapEnableOverrides() {
        Frames(1);
        Tap(screen->EnableOverridesToggle()->GetGameObject());
    }
    SimpleButtonWidget* OverrideButton(const std::string& caption) const {
        for (const auto& widget : screen->OverrideModeWidgets())
            if (auto* button = dynamic_cast<SimpleButtonWidget*>(widget.Get());
                button && button->Caption() == caption)
                return button;
        return nullptr;
    }
    InputFieldWidget* SearchField(const std::vector<Engine::Ref<Widget>>& rows) const {
        for (const auto& widget : rows)
            if (auto* field = dynamic_cast<InputFieldWidget*>(widget.Get())) return field;
        return nullptr;
    }
    OverrideFieldWidget* Field(const std::string& area, const std::string& key) const {
        for (const auto& ref : screen->HideableAreas())
            if (ref->Title() == area)
                for (const auto& child : ref->Children())
                    if (auto* field = dynamic_cast<OverrideFieldWidget*>(child.Get());
                        field && field->Key() == key)
                        return field;
        ADD_FAILURE() << "no field " << key << " in " << area;
        return nullptr;
    }
    HideableArea* Area(const std::string& title) const {
        for (const auto& ref : screen->HideableAreas())
            if (ref->Title() == title) return ref.Get();
        return nullptr;
    }
    std::vector<std::string> AreaTitles(bool visibleOnly = false) const {
        std::vector<std::string> titles;
        for (const auto& ref : screen->HideableAreas())
            if (!visibleOnly || Active(ref.Get())) titles.push_back(ref->Title());
        return titles;
    }
    // Types into a field and ends the edit, as a tester does.
    static void Type(OverrideFieldWidget* field, const std::string& text) {
        field->_valueField->ActivateInputField();
        field->_valueField->SetText(text);
        field->_valueField->DeactivateInputField();
    }
    // Unfolds every area, as a tester does before editing its fields.
    void OpenAreas() const {
        for (const auto& area : screen->HideableAreas())
            if (!area->IsShown()) area->Toggle();
    }
    std::string Text() const { return screen->_remoteConfigText->GetText(); }

    DebugRemoteConfigScreen* screen = nullptr;
    Engine::LogCapture log;
};

TEST_F(RemoteConfigScreenTest, FirstOpeningShowsTheCheckReportAndNoControlRows) {
    MakeRoot({}, {Component("Boost")}, false);
    OpenScreen({{"Boost", ""}});
    EXPECT_EQ(screen->Mode(), Mode::Check);
    EXPECT_EQ(Text(), RcDiffChecker::GetMissingEntriesReport());
    EXPECT_NE(
        Text().find(
            "COMPONENT: Boost\n  Key: Boost\n  Status: <color=yellow>EXISTS BUT NOT VALID JSON</color>"),
        std::string::npos);
    EXPECT_TRUE(Active(screen->_remoteConfigText.Get()));
    EXPECT_TRUE(Active(screen->_exportButton.Get()));
    EXPECT_FALSE(Active(screen->_toggle1.Get()));
    EXPECT_FALSE(Active(screen->_toggle2.Get()));
    EXPECT_FALSE(screen->_restartNeededLabel->ActiveInHierarchy());
    ASSERT_EQ(screen->VisualizeModeWidgets().size(), 4u);
    ASSERT_EQ(screen->OverrideModeWidgets().size(), 7u);
    for (const auto& rows : {screen->VisualizeModeWidgets(), screen->OverrideModeWidgets()})
        for (const auto& widget : rows)
            EXPECT_FALSE(Active(widget.Get()));
    EXPECT_TRUE(screen->HideableAreas().empty()) << "override fields wait for override mode";

    TapMode(screen->_exportButton.Get());
    EXPECT_EQ(Externals::Clipboard::Text(), Text());

    // The report is computed anew on each entry into check mode.
    FakeRemoteConfigClient::Install({{"Boost", R"({"enabled":true,"level":1})"}});
    TapMode(screen->_remoteConfigVisualizerButton.Get());
    TapMode(screen->_checkRemoteConfigModeButton.Get());
    EXPECT_EQ(Text().find("COMPONENT: Boost"), std::string::npos) << Text();
    EXPECT_EQ(Text(), RcDiffChecker::GetMissingEntriesReport());
}

TEST_F(RemoteConfigScreenTest, VisualizeListsGameVariablesAndRemoteValuesByFilterAndSwitches) {
    auto* root = MakeRoot({}, {}, false);
    auto config = Engine::ScriptableObject::CreateInstance<TessorinSDK::RemoteConfig>();
    config->InitGameVariables({TessorinSDK::RemoteVariable("lives", int32_t{5})});
    root->_remoteConfigService = config;
    Store::SetLocalOverride<std::string>("cfg", R"({"x":2})");
    OpenScreen({{"a", "1"}, {"cfg", R"({"x":1})"}});
    TapMode(screen->_remoteConfigVisualizerButton.Get());
    EXPECT_TRUE(Active(screen->_toggle1.Get()));
    EXPECT_EQ(screen->_toggle1->Caption(), "SDK Only");
    EXPECT_EQ(screen->_toggle2->Caption(), "Beautify");
    EXPECT_TRUE(screen->_toggle2->Value());
    EXPECT_EQ(Text(), "<b>------ TNMeta Variables ------</b>\n\n<b>lives:</b>\n5\n\n\n\n"
                      "<b>------ Firebase Variables ------</b>\n\n<b>a:</b>\n1\n\n"
                      "<color=green><b>cfg:</b> <color=green>{\n  \"x\": 2\n}</color></color>");

    // The filter cycles All, Overrides, Remote, All and is stored.
    std::vector<std::string> captions = {screen->VisualizeFilterButton()->Caption()};
    for (int i = 0; i < 3; ++i) {
        screen->VisualizeFilterButton()->Click();
        captions.push_back(screen->VisualizeFilterButton()->Caption());
        if (i == 1) {
            EXPECT_EQ(Text(), "<b>------ TNMeta Variables ------</b>\n\n<b>lives:</b>\n5\n\n\n\n"
                              "<b>------ Firebase Variables ------</b>\n\n<b>a:</b>\n1")
                << "Remote hides the overridden key, the game variables stay";
            EXPECT_EQ(PlayerPrefs::GetInt("rc_visualize_filter"), 2);
        }
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Filter: All", "Filter: Overrides", "Filter: Remote",
                                                  "Filter: All"}));

    screen->_toggle2->Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt("rc_is_beautified"), 0);
    EXPECT_EQ(Text(), "<b>------ TNMeta Variables ------</b>\n\nlives: 5\n\n\n\n"
                      "<b>------ Firebase Variables ------</b>\n\na: 1\n\n"
                      "<color=green><b>cfg:</b> <color=green>{\"x\":2}</color></color>");

    // Only SDK keys: the root has none, and the search matches no game variable.
    screen->_toggle1->Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt("rc_is_show_non_sdk_values"), 1);
    auto* search = SearchField(screen->VisualizeModeWidgets());
    ASSERT_NE(search, nullptr);
    search->_inputField->SetText("zzz");
    EXPECT_EQ(Text(), "No SDK entries match filter: All");
}

TEST_F(RemoteConfigScreenTest, BeautifyKeepsColourTagsAndLeavesOtherValues) {
    const std::pair<const char*, const char*> rows[] = {
        {R"({"a":{"b":1}})", "{\n  \"a\": {\n    \"b\": 1\n  }\n}"},
        {R"(<color=green>{"a":1}</color>)", "<color=green>{\n  \"a\": 1\n}</color>"},
        {"[1,2]", "[1,2]"},
        {"<color=green>plain</color>", "<color=green>plain</color>"},
        {"<color=>{}", "<color=>{}"},
        {"text", "text"}};
    for (const auto& [value, shown] : rows)
        EXPECT_EQ(DebugRemoteConfigScreen::BeautifyJson(value), shown) << value;
}

TEST_F(RemoteConfigScreenTest, OverrideModeGivesEachJsonValueAnAreaAndTheRestRootConfig) {
    OpenScreen({{"cfg", R"({"mode":"x","n":5})"},
                {"PushController", R"({"isRequestPermissionOnStart":true})"},
                {"title", "Bolts"},
                {"lives", " 5.0 "},
                {"broken", "{no}"}});
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    EXPECT_FALSE(Active(screen->_remoteConfigText.Get()));
    EXPECT_FALSE(Active(screen->_exportButton.Get()));
    for (const auto& widget : screen->OverrideModeWidgets())
        EXPECT_TRUE(Active(widget.Get()));
    EXPECT_EQ(AreaTitles(true), (std::vector<std::string>{"PushController", "cfg", "Root Config"}));
    EXPECT_EQ(Field("cfg", "n")->Value(), "5");
    EXPECT_EQ(Field("Root Config", "lives")->Value(), "5") << "the normalised remote text";
    EXPECT_EQ(Field("Root Config", "broken")->Value(), "{no}");
    EXPECT_EQ(Area("Root Config")->Children().size(), 3u);
    for (const auto& area : screen->HideableAreas()) {
        EXPECT_FALSE(area->IsShown()) << area->Title();
        for (const auto& child : area->Children())
            EXPECT_FALSE(Active(child.Get()));
    }
}

struct AreaCase {
    std::map<std::string, std::string> remote;
    std::vector<std::string> areas;
};

class RemoteConfigAreasTest : public RemoteConfigScreenTest,
                              public ::testing::WithParamInterface<AreaCase> {};

TEST_P(RemoteConfigAreasTest, RootConfigExistsExactlyWhenThereAreSimpleValues) {
    OpenScreen(GetParam().remote);
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    EXPECT_EQ(AreaTitles(true), GetParam().areas);
}

INSTANTIATE_TEST_SUITE_P(Remote, RemoteConfigAreasTest,
                         ::testing::Values(AreaCase{{{"b", R"({"k":1})"}, {"a", "{}"}}, {"a", "b"}},
                                           AreaCase{{{"b", "1"}, {"a", "x"}}, {"Root Config"}},
                                           AreaCase{{}, {}}));

TEST_F(RemoteConfigScreenTest, AStoredObjectShowsSwitchedOnOnlyThePropertiesItChanges) {
    Store::SetLocalOverride<std::string>("cfg", R"({"a":1,"b":2})");
    OpenScreen({{"cfg", R"({"a":1,"b":3})"}});
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    EXPECT_FALSE(Field("cfg", "a")->IsOverridden());
    EXPECT_EQ(Field("cfg", "a")->Value(), "1");
    EXPECT_TRUE(Field("cfg", "b")->IsOverridden());
    EXPECT_EQ(Field("cfg", "b")->Value(), "2");
}

TEST_F(RemoteConfigScreenTest, WithoutTheFieldTemplateOverrideModeWarnsAndTriesAgainNextTime) {
    OpenScreen({{"lives", "5"}});
    screen->_overrideFieldWidgetTemplate = Engine::TemplateRef<OverrideFieldWidget>("Test/Missing");
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{"[DEBUGGER]: OverrideFieldWidget prefab not assigned"});
    EXPECT_TRUE(screen->HideableAreas().empty());

    screen->_overrideFieldWidgetTemplate =
        Engine::TemplateRef<OverrideFieldWidget>(TemplateNames::kOverrideField);
    TapMode(screen->_checkRemoteConfigModeButton.Get());
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    EXPECT_EQ(AreaTitles(true), std::vector<std::string>{"Root Config"});
}

TEST_F(RemoteConfigScreenTest, EnableOverridesOffClearsTheStoreAndOnWritesTheSwitchedOnFieldsBack) {
    OpenScreen({{"lives", "5"}, {"title", "Bolts"}, {"cfg", R"({"mode":"x","n":5})"}});
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    OpenAreas();
    ASSERT_FALSE(screen->EnableOverridesToggle()->Value());

    // Switched on while overrides are off: nothing stored yet.
    Field("Root Config", "lives")->_overrideToggleWidget->Toggle();
    EXPECT_FALSE(Stored("lives"));
    EXPECT_TRUE(screen->_restartNeededLabel->ActiveInHierarchy());
    Type(Field("Root Config", "lives"), "42");
    EXPECT_FALSE(Stored("lives"));

    TapEnableOverrides();
    ASSERT_TRUE(screen->EnableOverridesToggle()->Value());
    EXPECT_EQ(PlayerPrefs::GetInt("rc_overrides_enabled"), 1);
    EXPECT_EQ(Stored("lives"), "42");
    Field("cfg", "mode")->_overrideToggleWidget->Toggle();
    Type(Field("cfg", "mode"), "y");
    EXPECT_EQ(Stored("cfg"), R"({"mode":"y","n":5})");

    TapEnableOverrides();
    EXPECT_TRUE(Store::GetLocalOverrideKeys().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("RemoteConfig_OverrideKeys"));
    TapEnableOverrides();
    EXPECT_EQ(Store::GetLocalOverrideKeys(), (std::vector<std::string>{"cfg", "lives"}));
    EXPECT_EQ(Stored("lives"), "42");
    EXPECT_EQ(Stored("cfg"), R"({"mode":"y","n":5})");

    // Switching a key off always clears it.
    Field("Root Config", "lives")->_overrideToggleWidget->Toggle();
    EXPECT_FALSE(Stored("lives"));
    EXPECT_EQ(Field("Root Config", "lives")->Value(), "5");
}

TEST_F(RemoteConfigScreenTest, SaveWritesSwitchedOnFieldsEvenWhileOverridesAreOff) {
    Store::SetLocalOverride<std::string>("title", "Old");
    OpenScreen({{"lives", "5"}, {"title", "Bolts"}});
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    OpenAreas();
    EXPECT_TRUE(Field("Root Config", "title")->IsOverridden()) << "a stored override shows switched on";
    EXPECT_EQ(Field("Root Config", "title")->Value(), "Old");
    Field("Root Config", "lives")->_overrideToggleWidget->Toggle();
    Type(Field("Root Config", "lives"), "7");
    EXPECT_FALSE(Stored("lives"));
    OverrideButton("Save Overrides")->Click();
    EXPECT_EQ(Stored("lives"), "7");
    EXPECT_EQ(Stored("title"), "Old");
    EXPECT_EQ(log.Messages(Engine::LogLevel::Info).back(), "[DEBUGGER]: Overrides saved");
}

TEST_F(RemoteConfigScreenTest, SearchHidesWholeAreasAndLeavingOverrideModeRemembersOpenAreas) {
    OpenScreen({{"cfg", R"({"mode":"x","n":5})"},
                {"PushController", R"({"isRequestPermissionOnStart":true})"},
                {"title", "Bolts"}});
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    Area("cfg")->Toggle();
    Area("Root Config")->Toggle();
    auto* search = SearchField(screen->OverrideModeWidgets());
    ASSERT_NE(search, nullptr);
    search->_inputField->SetText("MODE");
    EXPECT_EQ(AreaTitles(true), std::vector<std::string>{"cfg"}) << "a field name matches";
    EXPECT_FALSE(Active(Field("Root Config", "title"))) << "an open area's fields go with it";
    search->_inputField->SetText("push");
    EXPECT_EQ(AreaTitles(true), std::vector<std::string>{"PushController"}) << "a key matches";
    search->_inputField->SetText("");
    EXPECT_EQ(AreaTitles(true), (std::vector<std::string>{"PushController", "cfg", "Root Config"}));
    EXPECT_TRUE(Active(Field("Root Config", "title")));
    EXPECT_FALSE(Active(Field("PushController", "isRequestPermissionOnStart"))) << "folded stays folded";

    TapMode(screen->_checkRemoteConfigModeButton.Get());
    EXPECT_TRUE(AreaTitles(true).empty());
    EXPECT_FALSE(Area("Root Config")->IsShown());
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    EXPECT_TRUE(Area("Root Config")->IsShown());
    EXPECT_TRUE(Area("cfg")->IsShown());
    EXPECT_FALSE(Area("PushController")->IsShown());
    EXPECT_TRUE(Active(Field("Root Config", "title")));
}

TEST_F(RemoteConfigScreenTest, ClearAllEmptiesTheStoreAndRebuildsTheFieldsSwitchedOff) {
    Store::SetLocalOverride<std::string>("lives", "42");
    Store::SetLocalOverride<std::string>("cfg", R"({"mode":"y","n":5})");
    PlayerPrefs::SetInt("rc_overrides_enabled", 1);
    OpenScreen({{"lives", "5"}, {"cfg", R"({"mode":"x","n":5})"}});
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    ASSERT_TRUE(screen->EnableOverridesToggle()->Value());
    ASSERT_TRUE(Field("Root Config", "lives")->IsOverridden());
    ASSERT_TRUE(Field("cfg", "mode")->IsOverridden());

    OverrideButton("Clear All Overrides")->Click();
    Frames(1);
    EXPECT_TRUE(Store::GetLocalOverrideKeys().empty());
    EXPECT_FALSE(screen->EnableOverridesToggle()->Value());
    EXPECT_EQ(PlayerPrefs::GetInt("rc_overrides_enabled"), 0);
    EXPECT_EQ(AreaTitles(true), (std::vector<std::string>{"cfg", "Root Config"}));
    EXPECT_FALSE(Field("Root Config", "lives")->IsOverridden());
    EXPECT_EQ(Field("Root Config", "lives")->Value(), "5");
    EXPECT_FALSE(Field("cfg", "mode")->IsOverridden());
    EXPECT_EQ(Field("cfg", "mode")->Value(), "x");
    EXPECT_EQ(screen->OverrideFieldWidgets().size(), 3u) << "the former fields are gone";
    EXPECT_TRUE(screen->_restartNeededLabel->ActiveInHierarchy());
}

// A screen override survives a relaunch and wins remote reads only while the debugger is on.
class RemoteConfigRelaunchTest : public RemoteConfigScreenTest {
protected:
    void Relaunch(bool debugger) {
        if (dataDir.empty()) {
            dataDir =
                std::filesystem::path(::testing::TempDir()) / ("rc-screen-" + std::to_string(::getpid()));
            std::filesystem::remove_all(dataDir);
        }
        app.reset();
        Engine::ApplicationOptions options;
        options.dataDir = dataDir;
        app = std::make_unique<Engine::Application>(options);
        app->Start();
        DebuggerUtilities::SetDebuggerEnabled(debugger);
    }
    int32_t LivesAfterStartUp() {
        FakeRemoteConfigClient::Install({{"lives", "5"}});
        auto* root = MakeRoot({}, {}, false);
        root->_remoteConfigService = Engine::ScriptableObject::CreateInstance<TessorinSDK::RemoteConfig>();
        root->_remoteConfigService->Initialize();
        return TessorinSDK::TessorinMeta::GetRemoteValue<int32_t>("lives", 1);
    }
    ~RemoteConfigRelaunchTest() override {
        app.reset();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
};

TEST_F(RemoteConfigRelaunchTest, AScreenOverrideAnswersAfterARelaunchOnlyWithTheDebugger) {
    Relaunch(true);
    Engine::Screen::SetSize(1080, 1920);
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    RegisterDebuggerTemplates();
    OpenScreen({{"lives", "5"}});
    TapMode(screen->_remoteConfigOverrideModeButton.Get());
    OpenAreas();
    TapEnableOverrides();
    Field("Root Config", "lives")->_overrideToggleWidget->Toggle();
    Type(Field("Root Config", "lives"), "42");
    ASSERT_EQ(Stored("lives"), "42");
    PlayerPrefs::Save();

    Relaunch(true);
    EXPECT_EQ(LivesAfterStartUp(), 42);
    Relaunch(false);
    EXPECT_EQ(LivesAfterStartUp(), 5);
    EXPECT_EQ(PlayerPrefs::GetString("RemoteConfig_Override_lives"), R"({"type":"String","value":"42"})")
        << "kept, only not asked";
}

} // namespace
