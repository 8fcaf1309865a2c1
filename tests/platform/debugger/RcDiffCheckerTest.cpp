/*
 * Checks how the defaults of services and components are compared with the remote values held
 * under their keys. Some tests build a root, install a fake remote client and compare the report
 * as exact text, so wording and order both count. Others call the checker's static steps directly
 * for field exclusion, single entries and parsing. What matters is whether a field is present
 * remotely; a differing value or an extra remote field is no finding.
 */
#include <string>
#include <vector>

#include "Engine/JsonText.h"
#include "app/kit/remoteconfig/FakeRemoteConfigClient.h"
#include "core/startup/CoreService.h"
#include "debugger/RcDiffChecker.h"
#include "meta/MetaService.h"
#include "platform/core/SdkTesting.h"

using namespace SdkTesting;
using TessorinSDK::Debugger::RcDiffChecker;

namespace {

// A service with settings of its own, and a private persisted field.
class SettingsService : public ScriptedService {
public:
    // Returned as it stands, so a test can supply an object, an empty text or something that does
    // not parse.
    std::string defaults = "{}";
    int _retries = 2;
    std::string GetDefaultConfigJson() override { return defaults; }
    void DeclareFields(Engine::FieldRegistry& fields) override {
        ScriptedService::DeclareFields(fields);
        // Being marked private is what puts this field among the excluded ones when the service is
        // the source.
        fields.Field("_retries", _retries).Private();
    }
};

// The nested part of the component's defaults. Its "handler" shares its name with an excluded
// component field, which shows that exclusion also works below the top level.
struct Limits : Engine::Serializable {
    int handler = 0;
    int max = 3;
    int min = 1;
    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("handler", handler).Field("max", max).Field("min", min);
    }
};

// A component asset whose default JSON carries a private field and a nested object.
class LimitsConfig : public TessorinSDK::TNMetaComponentScriptableObject {
public:
    // Appears in the default JSON although it is private, so it would be reported as missing if
    // the source's private fields were not excluded.
    std::string _secret = "s";
    Limits limits;
    void DeclareFields(Engine::FieldRegistry& fields) override {
        TNMetaComponentScriptableObject::DeclareFields(fields);
        fields.Field("_secret", _secret).Private().Field("limits", limits);
    }
};

class RcDiffCheckerTest : public SdkTest {
protected:
    // The name also serves as the remote key the service is looked up by.
    std::shared_ptr<SettingsService> Settings(const std::string& name, const std::string& defaults) {
        auto service = Engine::ScriptableObject::CreateInstance<SettingsService>();
        service->serviceName = name;
        service->defaults = defaults;
        return service;
    }
    std::shared_ptr<LimitsConfig> Limited(const std::string& name) {
        auto config = Engine::ScriptableObject::CreateInstance<LimitsConfig>();
        config->componentName = name;
        return config;
    }
    // Runs the same parser on the same bad text to get its message, so the expected reports do not
    // fix the parser's wording. The text must fail to parse.
    static std::string ParserMessage(const std::string& text) {
        std::string error;
        EXPECT_FALSE(Engine::ParseJsonText<Engine::Json>(text, error));
        return error;
    }
};

// Each entry stands for one outcome. Ads lacks b.d, Fine has all its fields, and Flat has a number
// where the default has an object, which is not reported. NoDefaults has the same bad remote text
// as Broken but nothing to compare it with. Null entries and the service without a name are passed
// over.
TEST_F(RcDiffCheckerTest, TheReportListsEveryPartWithAFindingInRootOrder) {
    auto* root =
        MakeRoot({Settings("Ads", R"({"a":1,"b":{"c":2,"d":3}})"), Settings("Plain", "{}"), nullptr,
                  Settings("Fine", R"({"a":1,"b":{"c":2,"d":3}})"), Settings("Broken", "{}"),
                  Settings("NoDefaults", ""), Settings("", "{}"), Settings("Flat", R"({"a":1,"b":{"c":2}})")},
                 {Component("Boost"), nullptr, Limited("Limits")}, false);
    // The core service is not in the service list, yet the report places it after the services and
    // before the components.
    root->_coreService = Engine::ScriptableObject::CreateInstance<TessorinSDK::CoreService>();
    FakeRemoteConfigClient::Install({{"Ads", R"({"a":5,"b":{"c":2}})"},
                                     {"Fine", R"({"a":5,"b":{"c":2,"d":9,"e":1}})"},
                                     {"Broken", "abc"},
                                     {"NoDefaults", "abc"},
                                     {"Flat", R"({"a":5,"b":7})"},
                                     {"Boost", ""},
                                     {"Limits", R"({"limits":{"max":1}})"}});

    // A second component of the same name gives the same default text, which the report quotes for
    // an empty remote value.
    const std::string boostDefaults = Component("Boost")->GetDefaultConfigJson();
    EXPECT_EQ(boostDefaults, R"({"componentName":"Boost","componentVersion":"1.0.0","_requiredServices":[],)"
                             R"("enabled":true,"level":1})");
    // Seven findings: three services, the core service and three components. An empty remote text
    // counts as not valid JSON, whereas "abc" is an error while comparing. For Limits only
    // limits.min is named, since the private and handler fields are left out.
    const std::string expected =
        "Missing Remote Config entries (7):\n\n"
        "SERVICE: Ads\n  Key: Ads\n  Status: <color=yellow>MISSING FIELDS</color>\n  Missing fields:\n    "
        "b.d\n\n"
        "SERVICE: Plain\n  Key: Plain\n  Status: <color=red>COMPLETELY MISSING</color>\n\n"
        "SERVICE: Broken\n  Key: Broken\n  Status: <color=red>ERROR COMPARING</color>\n  Error: " +
        ParserMessage("abc") +
        "\n\n"
        "SERVICE: Core\n  Key: core\n  Status: <color=red>COMPLETELY MISSING</color>\n\n"
        "COMPONENT: Boost\n  Key: Boost\n  Status: <color=yellow>EXISTS BUT NOT VALID JSON</color>\n"
        "  Default JSON: " +
        boostDefaults +
        "\n\n"
        "COMPONENT: Limits\n  Key: Limits\n  Status: <color=yellow>MISSING FIELDS</color>\n  Missing "
        "fields:\n"
        "    limits.min\n\n"
        "COMPONENT: PushController\n  Key: PushController\n  Status: <color=red>COMPLETELY MISSING</color>";
    EXPECT_EQ(RcDiffChecker::GetMissingEntriesReport(), expected);
}

// Starts from a complete configuration, then takes one field away to show that the single line
// gives way to a report with one entry.
TEST_F(RcDiffCheckerTest, CompleteValuesGiveTheSingleAllConfiguredLine) {
    auto* root = MakeRoot({Settings("Ads", R"({"a":1,"b":{"c":2}})")}, {Limited("Limits")}, false);
    root->_coreService = Engine::ScriptableObject::CreateInstance<TessorinSDK::CoreService>();
    const std::string coreDefaults = root->coreService()->GetDefaultConfigJson();
    // Empty core defaults would have no fields to miss, and the check below would prove nothing
    // for the core entry.
    ASSERT_NE(coreDefaults, "{}");
    // The extra "new" field is ignored, and the false value for the push controller counts as
    // present.
    FakeRemoteConfigClient::Install({{"Ads", R"({"a":1,"b":{"c":2},"new":1})"},
                                     {"core", coreDefaults},
                                     {"Limits", R"({"limits":{"max":1,"min":0}})"},
                                     {"PushController", R"({"isRequestPermissionOnStart":false})"}});
    EXPECT_EQ(RcDiffChecker::GetMissingEntriesReport(),
              "All services and components have Remote Config values configured.");

    // The push controller's defaults are a fresh configuration's.
    FakeRemoteConfigClient::Install({{"Ads", R"({"a":1,"b":{"c":2}})"},
                                     {"core", coreDefaults},
                                     {"Limits", R"({"limits":{"max":1,"min":0}})"},
                                     {"PushController", "{}"}});
    EXPECT_EQ(
        RcDiffChecker::GetMissingEntriesReport(),
        "Missing Remote Config entries (1):\n\nCOMPONENT: PushController\n  Key: PushController\n"
        "  Status: <color=yellow>MISSING FIELDS</color>\n  Missing fields:\n    isRequestPermissionOnStart");
}

TEST_F(RcDiffCheckerTest, ExcludedAndPrivateFieldsAreNeverReportedAtAnyDepth) {
    const std::set<std::string> handlerOnly = {"handler"};
    std::vector<std::string> missing;
    // "handler" is missing on three levels and skipped on each. The walk goes through x and y and
    // finds z absent, giving "x.y.z". The array w is present, so its differing content does not
    // matter.
    const auto defaults =
        Engine::Json::parse(R"({"handler":1,"x":{"handler":2,"y":{"handler":3,"z":4}},"w":[1]})");
    RcDiffChecker::FindMissingRecursive(defaults, Engine::Json::parse(R"({"x":{"y":{}},"w":[]})"), "",
                                        missing, handlerOnly);
    EXPECT_EQ(missing, (std::vector<std::string>{"x.y.z"}));

    auto limits = Engine::ScriptableObject::CreateInstance<LimitsConfig>();
    // The set joins the names fixed for components with the private fields the asset declares,
    // here "_secret" and "_requiredServices".
    EXPECT_EQ(RcDiffChecker::GetExcludedFields(limits.get(), &RcDiffChecker::ComponentExcludedFields),
              (std::set<std::string>{"_requiredServices", "_secret", "componentName", "componentVersion",
                                     "handler", "handlerPrefab"}));
    // The SDK's services mark their stored defaults private.
    auto meta = Engine::ScriptableObject::CreateInstance<TessorinSDK::MetaService>();
    EXPECT_EQ(RcDiffChecker::GetExcludedFields(meta.get(), &RcDiffChecker::ServiceExcludedFields),
              (std::set<std::string>{"_default_settings", "serviceObject", "servicePrefab"}));
    auto own = Engine::ScriptableObject::CreateInstance<SettingsService>();
    // Without a fixed set only the private fields remain, and without a source as well the set is
    // empty.
    EXPECT_EQ(RcDiffChecker::GetExcludedFields(own.get(), nullptr), (std::set<std::string>{"_retries"}));
    EXPECT_TRUE(RcDiffChecker::GetExcludedFields(nullptr, nullptr).empty());

    // The source's private fields are left out of the comparison.
    const RcDiffChecker::RemoteValues remote = {{"Limits", R"({"limits":{"max":1,"min":0}})"}};
    EXPECT_FALSE(RcDiffChecker::CheckEntry("COMPONENT", "Limits", "Limits", limits->GetDefaultConfigJson(),
                                           remote, limits.get(), &RcDiffChecker::ComponentExcludedFields));
    // The same values as above, but no source to read private fields from, so "_secret" is now a
    // finding.
    EXPECT_TRUE(RcDiffChecker::CheckEntry("COMPONENT", "Limits", "Limits", limits->GetDefaultConfigJson(),
                                          remote, nullptr, &RcDiffChecker::ComponentExcludedFields))
        << "without the source its private field counts";
}

// The remote side and the default side can each cause the error, so one is kept valid while the
// other is bad.
TEST_F(RcDiffCheckerTest, DefaultsThatAreNoObjectAndRemoteArraysAreComparisonErrors) {
    const RcDiffChecker::RemoteValues remote = {{"k", "[1]"}, {"ok", "{}"}};
    const auto arrayEntry = RcDiffChecker::CheckEntry("SERVICE", "S", "k", "{}", remote, nullptr, nullptr);
    // The result is optional and is read below, so the test has to stop here if there is none.
    ASSERT_TRUE(arrayEntry);
    // Searching backwards from position 0 matches only at the start. The error text after the
    // prefix is left open.
    EXPECT_EQ(
        arrayEntry->rfind("SERVICE: S\n  Key: k\n  Status: <color=red>ERROR COMPARING</color>\n  Error: ", 0),
        0u)
        << *arrayEntry;
    // The remote "{}" is fine here, so the message must come from parsing the defaults.
    const auto badDefaults =
        RcDiffChecker::CheckEntry("SERVICE", "S", "ok", "nope", remote, nullptr, nullptr);
    ASSERT_TRUE(badDefaults);
    EXPECT_EQ(*badDefaults, "SERVICE: S\n  Key: ok\n  Status: <color=red>ERROR COMPARING</color>\n  Error: " +
                                ParserMessage("nope"));
    // An empty text and a valid array both give no result, as only an object can be compared field
    // by field.
    EXPECT_FALSE(RcDiffChecker::ParseJson(""));
    EXPECT_FALSE(RcDiffChecker::ParseJson("[1]"));
    EXPECT_EQ(RcDiffChecker::ParseJson(R"({"a":1})")->dump(), R"({"a":1})");
}

} // namespace
