/*
 * Checks what Analytics sends to its two sinks, the hosted service and the stored platform queue,
 * and then how the hosted service writes its file. The Analytics tests call the object directly on
 * a root that never starts, and read the results through Hosted() and Platform(). The file tests
 * need no root: they point an Application at a temporary folder and parse the lines written there.
 * Because that file is written on another thread, it is read only after a Flush or after the
 * service has gone. The default service is shared by the process and replaced with each new
 * Application, so a test begins without earlier events.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "Engine/PlayerPrefs.h"
#include "Externals/AppInfo.h"
#include "Externals/HostedAnalytics.h"
#include "core/analytics/Analytics.h"
#include "core/startup/CoreService.h"
#include "meta/FraudDetector.h"
#include "platform/core/SdkTesting.h"

using namespace SdkTesting;
using Externals::AnalyticsParameter;
using Externals::HostedAnalytics;
using TessorinSDK::Analytics;
using TessorinSDK::HostedEventData;
using TessorinSDK::PlatformEventData;
using TessorinSDK::PlatformValue;

namespace {

// Keeps the order and any duplicates, so comparing the result checks the sequence as well as the
// presence of the names.
std::vector<std::string> Names(const std::vector<AnalyticsParameter>& parameters) {
    std::vector<std::string> names;
    for (const auto& p : parameters)
        names.push_back(p.name);
    return names;
}

std::vector<std::string> Keys(const PlatformEventData& data) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : data)
        keys.push_back(key);
    return keys;
}

// Returns the first match, or null when the name is absent. The pointer leads into the given
// vector, so with a temporary such as Hosted()[1].parameters it may be used only within the same
// expression.
const AnalyticsParameter* Find(const std::vector<AnalyticsParameter>& parameters, const std::string& name) {
    for (const auto& p : parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const PlatformValue* Find(const PlatformEventData& data, const std::string& key) {
    for (const auto& [k, v] : data) {
        if (k == key) return &v;
    }
    return nullptr;
}

// A root that never starts on its own, holding the automation check and a core service
// whose settings the test sets.
class AnalyticsTest : public SdkTest {
protected:
    AnalyticsTest() {
        fraud = Engine::ScriptableObject::CreateInstance<TessorinSDK::FraudDetector>();
        root = MakeRoot({}, {fraud}, false);
        core = Engine::ScriptableObject::CreateInstance<TessorinSDK::CoreService>();
        // Replaces the ready-made gate from MakeRoot, because these tests need a core service with
        // settings to switch.
        root->_coreService = core;
        analytics = root->_analytics;
    }

    // The automation check's live handler, with the player blocked or not.
    void Block(bool blocked) {
        // The handler is made on the first call only. Until then the check has none, which is the
        // state TheGateIsOpenWhenTheCheckHasNoHandler depends on.
        if (!fraud->handler) {
            auto* object = Engine::GameObject::Create("FraudDetectorHandler");
            fraud->handler = object->AddComponent<TessorinSDK::FraudDetectorHandler>();
        }
        // The block itself is a stored preference, not a field of the handler; it takes both a
        // handler and a stored 1 to stop reports.
        Engine::PlayerPrefs::SetInt(TessorinSDK::FraudDetectorHandler::kBlockKey, blocked ? 1 : 0);
    }

    // Returns a snapshot: events logged afterwards appear only in a new call.
    std::vector<Externals::AnalyticsEvent> Hosted() const { return HostedAnalytics::Default().Events(); }
    struct QueuedEvent {
        std::string name;
        PlatformEventData data;
    };
    // The stored queue read back: each event's name and its own parameters, without the stamps.
    std::vector<QueuedEvent> Platform() const {
        std::vector<QueuedEvent> events;
        for (const std::string& text : analytics->EventQueue()) {
            // The ordered form keeps keys as they were written. Plain json would sort them, and
            // the checks on parameter order would prove nothing.
            const auto record = nlohmann::ordered_json::parse(text);
            QueuedEvent event{record.at("event").get<std::string>(), {}};
            for (const auto& [key, value] : record.items()) {
                // These three belong to the record rather than to the caller's parameters; the
                // event name was taken out above.
                if (key == "event" || key == "timestamp" || key == "event_type") continue;
                PlatformValue converted;
                // Integers must be tested before numbers in general, because is_number() is true
                // for them as well. A stored 3 comes back as int32_t and 0.25 as double; in the
                // other order {"level", 3} would come back as a double and no longer equal what
                // was logged.
                if (value.is_boolean())
                    converted = value.get<bool>();
                else if (value.is_number_integer())
                    converted = value.get<int32_t>();
                else if (value.is_number())
                    converted = value.get<double>();
                else if (value.is_string())
                    converted = value.get<std::string>();
                event.data.emplace_back(key, converted);
            }
            events.push_back(std::move(event));
        }
        return events;
    }

    // The texts are all different, so two arguments in each other's place would show. The defaults
    // stand for a call that has no optional identifiers.
    void AdImpression(int freeSpace, const std::string& userId = "", const std::string& idfv = "",
                      const std::string& idfa = "", const std::string& isHT = "",
                      const std::string& impressionId = "") {
        analytics->LogAdImpression("ad_impression", "applovin", "Meta", "unit-1", "REWARDED", 0.25, "exact",
                                   "net-place", "menu", "creative-9", "shop", userId, idfv, idfa, isHT,
                                   impressionId, freeSpace);
    }

    std::shared_ptr<TessorinSDK::FraudDetector> fraud;
    std::shared_ptr<TessorinSDK::CoreService> core;
    std::shared_ptr<Analytics> analytics;
    TessorinSDK::TessorinMeta* root = nullptr;
};

TEST_F(AnalyticsTest, InitializeReportsTheAppVersionAndBecomesReady) {
    Externals::AppInfo::SetVersion("2.4.1");
    EXPECT_FALSE(analytics->IsInitialized());
    analytics->Initialize(root);
    EXPECT_TRUE(analytics->IsInitialized());
    const auto events = Hosted();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "sdk_analytics_initialized");
    EXPECT_EQ(Names(events[0].parameters), (std::vector<std::string>{"version", "timeSinceStart"}));
    // Only the name of the second parameter is checked, since its value depends on the clock.
    EXPECT_EQ(events[0].parameters[0], AnalyticsParameter::Text("version", "2.4.1"));
}

// Each payload form reaches the hosted service with "timeSinceStart" last: text for
// text pairs, a number for a parameter list.
TEST_F(AnalyticsTest, HostedPayloadsGainTheRealTimeSinceStart) {
    // Stops game time while ten frames of 0.05 s add about half a second of real time. A stamp
    // taken from game time would stay near zero and fail below.
    Engine::Time::SetTimeScale(0.0f);
    Frames(10, 0.05f);
    const float realtime = Engine::Time::RealtimeSinceStartup();
    ASSERT_GT(realtime, 0.4f) << "real time runs while game time stands";

    Engine::LogCapture log;
    analytics->LogEvent("none", HostedEventData{}, false);
    // Given as b, a but held in a std::map, so the pairs arrive as a, b. The parameter list in the
    // next call keeps the order it was given.
    analytics->LogEvent("pairs", HostedEventData(std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}}),
                        false);
    analytics->LogEvent("list",
                        HostedEventData(std::vector{AnalyticsParameter::Number("n", 3.5),
                                                    AnalyticsParameter::Text("t", "x")}),
                        false);

    const auto events = Hosted();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Names(events[0].parameters), std::vector<std::string>{"timeSinceStart"});
    EXPECT_EQ(Names(events[1].parameters), (std::vector<std::string>{"a", "b", "timeSinceStart"}));
    EXPECT_EQ(Names(events[2].parameters), (std::vector<std::string>{"n", "t", "timeSinceStart"}));
    // The empty payload is stamped like text pairs, so both of these stamps are parsed from
    // strings; the parameter list gets a number.
    for (int i : {0, 1}) {
        const auto& stamp = events[i].parameters.back();
        ASSERT_FALSE(stamp.IsNumber());
        EXPECT_FLOAT_EQ(std::stof(std::get<std::string>(stamp.value)), realtime);
    }
    const auto& numeric = events[2].parameters.back();
    ASSERT_TRUE(numeric.IsNumber());
    EXPECT_FLOAT_EQ(static_cast<float>(std::get<double>(numeric.value)), realtime);
    EXPECT_EQ(SdkLines(log), (std::vector<std::string>{"log: Event logged: none", "log: Event logged: pairs",
                                                       "log: Event logged: list"}));
}

TEST_F(AnalyticsTest, AMapThatAlreadyHoldsTheTimeIsAFailureAndSendsNothing) {
    Engine::LogCapture log;
    // The stamp needs this key for itself. The clash is caught inside LogEvent and becomes an
    // error line, so the caller sees no exception.
    analytics->LogEvent("late", HostedEventData(std::map<std::string, std::string>{{"timeSinceStart", "1"}}),
                        false);
    EXPECT_TRUE(Hosted().empty());
    const auto lines = SdkLines(log);
    ASSERT_EQ(lines.size(), 1u);
    // Only the prefix is pinned, because the rest is the text of the underlying failure.
    EXPECT_EQ(lines[0].rfind("error: Failed to log event: ", 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), std::string("error: Failed to log event: ").size())
        << "with the failure's message";
}

// While the automation check blocks the player every report is dropped with its own
// line; forced events on either sink still go through.
TEST_F(AnalyticsTest, ABlockedPlayerSendsOnlyForcedEvents) {
    Block(true);
    Engine::LogCapture log;
    // The last argument of LogEvent is the force flag; false leaves the event to the block. The
    // impression and VPN calls below are given no such flag, and the block drops them.
    analytics->LogEvent("level_start", HostedEventData{}, false);
    analytics->LogEvent("play_start", PlatformEventData{{"level", 3}}, false);
    AdImpression(0);
    analytics->LogCustomAdImpression("app_open", "unit-2", "APP_OPEN", 0.1, "estimated", "", "", "", "", "",
                                     "", "", "", "", 0);
    analytics->LogVPN(true, true, {}, "tun0", {}, {});
    EXPECT_TRUE(Hosted().empty());
    EXPECT_TRUE(Platform().empty());
    EXPECT_EQ(SdkLines(log), (std::vector<std::string>{
                                 "log: level_start event blocked - fraud detection triggered",
                                 "log: play_start event blocked - fraud detection triggered",
                                 "log: ad_impression ad impression blocked - fraud detection triggered",
                                 "log: app_open ad impression blocked - fraud detection triggered",
                                 "log: VPN event blocked - fraud detection triggered",
                             }));

    // With force set, both payload kinds pass although the block is still stored, and each lands
    // in its own sink.
    analytics->LogEvent("fraud_check", HostedEventData{}, true);
    analytics->LogEvent("motion_heartbeat", PlatformEventData{{"moves", 12}}, true);
    ASSERT_EQ(Hosted().size(), 1u);
    EXPECT_EQ(Hosted()[0].name, "fraud_check");
    ASSERT_EQ(Platform().size(), 1u);
    EXPECT_EQ(Platform()[0].name, "motion_heartbeat");
    EXPECT_EQ(Platform()[0].data, (PlatformEventData{{"moves", 12}}));

    // Clearing the stored value is enough. The count goes from the one forced event to two, with
    // no restart or new handler.
    Block(false);
    analytics->LogEvent("level_start", HostedEventData{}, false);
    EXPECT_EQ(Hosted().size(), 2u) << "the stored block is read on every call";
}

TEST_F(AnalyticsTest, TheGateIsOpenWhenTheCheckHasNoHandler) {
    // Stored directly instead of through Block(), which would also create the handler and so close
    // the gate.
    Engine::PlayerPrefs::SetInt(TessorinSDK::FraudDetectorHandler::kBlockKey, 1);
    EXPECT_FALSE(analytics->IsFraudBlocked());
    analytics->LogEvent("level_start", HostedEventData{}, false);
    EXPECT_EQ(Hosted().size(), 1u);
}

TEST_F(AnalyticsTest, SwitchedOffAnalyticsDropsOnlyPlatformEventsSilently) {
    // The switch covers the platform queue alone and leaves no log line, unlike the fraud block,
    // which names each event it drops.
    core->_settings.isAnalyticsEnabled = false;
    Engine::LogCapture log;
    analytics->LogEvent("play_start", PlatformEventData{{"level", 3}}, false);
    EXPECT_TRUE(Platform().empty());
    EXPECT_TRUE(SdkLines(log).empty());
    analytics->LogEvent("level_start", HostedEventData{}, false);
    EXPECT_EQ(Hosted().size(), 1u);

    core->_settings.isAnalyticsEnabled = true;
    // The text is wrapped in std::string because a bare literal is a pointer, and a pointer
    // converts to bool as well.
    analytics->LogEvent("play_start", PlatformEventData{{"level", 3}, {"mode", std::string("hard")}}, false);
    ASSERT_EQ(Platform().size(), 1u);
    EXPECT_EQ(Keys(Platform()[0].data), (std::vector<std::string>{"level", "mode"})) << "the caller's order";
}

TEST_F(AnalyticsTest, AdImpressionParametersAndFreeSpace) {
    Externals::AppInfo::SetVersion("3.0.0");
    Engine::LogCapture log;
    // The first call leaves the optional values at their defaults, the second fills them all, so
    // the two events show which parameters come and go.
    AdImpression(0);
    AdImpression(7, "u-1", "v-1", "a-1", "true", "imp-1");

    const auto hosted = Hosted();
    ASSERT_EQ(hosted.size(), 2u);
    EXPECT_EQ(hosted[0].name, "ad_impression");
    // The names both hosted events must carry, in this order; the optional ones are added after
    // them.
    const std::vector<std::string> base = {
        "ad_platform", "ad_source",  "ad_unit_name",     "ad_format", "value",
        "currency",    "precision",  "NetworkPlacement", "Placement", "CreativeIdentifier",
        "CalledFrom",  "sdk_source", "gameVersion"};
    auto withoutOptional = base;
    withoutOptional.push_back("timeSinceStart");
    EXPECT_EQ(Names(hosted[0].parameters), withoutOptional);
    // Optional entries go between gameVersion and timeSinceStart, which stays last. A free space
    // of 0 counts as not given here, so the first event has no free_space.
    auto withOptional = base;
    withOptional.insert(withOptional.end(), {"user_id", "idfv", "idfa", "isHT", "tn_impression_id",
                                             "free_space", "timeSinceStart"});
    EXPECT_EQ(Names(hosted[1].parameters), withOptional);
    const auto& p = hosted[1].parameters;
    EXPECT_EQ(*Find(p, "ad_platform"), AnalyticsParameter::Text("ad_platform", "applovin"));
    EXPECT_EQ(*Find(p, "ad_source"), AnalyticsParameter::Text("ad_source", "Meta"));
    EXPECT_EQ(*Find(p, "value"), AnalyticsParameter::Number("value", 0.25));
    EXPECT_EQ(*Find(p, "currency"), AnalyticsParameter::Text("currency", "USD"));
    EXPECT_EQ(*Find(p, "CalledFrom"), AnalyticsParameter::Text("CalledFrom", "shop"));
    EXPECT_EQ(*Find(p, "sdk_source"), AnalyticsParameter::Text("sdk_source", ""));
    EXPECT_EQ(*Find(p, "gameVersion"), AnalyticsParameter::Text("gameVersion", "3.0.0"));
    // The int argument 7 is sent as the text "7", whereas value stays a number.
    EXPECT_EQ(*Find(p, "free_space"), AnalyticsParameter::Text("free_space", "7"));

    ASSERT_EQ(Platform().size(), 2u);
    // The queue has its own fixed list: no CalledFrom, no user identifiers and no timeSinceStart.
    // In return isHT, tn_impression_id and free_space are there even when the call left them at
    // their defaults, so a free space of 0 is stored as "0".
    const std::vector<std::string> platformKeys = {
        "ad_platform", "ad_source",        "ad_unit_name",     "ad_format",  "value",
        "currency",    "precision",        "NetworkPlacement", "Placement",  "CreativeIdentifier",
        "isHT",        "tn_impression_id", "free_space",       "sdk_source", "gameVersion"};
    EXPECT_EQ(Keys(Platform()[0].data), platformKeys);
    EXPECT_EQ(*Find(Platform()[0].data, "free_space"), PlatformValue(std::string("0")));
    EXPECT_EQ(*Find(Platform()[0].data, "value"), PlatformValue(0.25));
    EXPECT_EQ(*Find(Platform()[1].data, "tn_impression_id"), PlatformValue(std::string("imp-1")));

    // The lines are searched for rather than compared as a whole, so other messages do not matter.
    // Each ends with the unit and the free space, as in "unit-1 0".
    const auto lines = SdkLines(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "log: Ad impression logged for ad_impression unit-1 0"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "log: Ad impression logged for ad_impression unit-1 7"),
              lines.end());
}

TEST_F(AnalyticsTest, CustomAdImpressionReportsOnlyItsFirstFiveArguments) {
    Externals::AppInfo::SetVersion("3.0.0");
    // The ten arguments after "estimated" all carry recognisable values, so any that slipped into
    // the report would add an entry and break the comparisons.
    analytics->LogCustomAdImpression("app_open", "unit-2", "APP_OPEN", 0.1, "estimated", "np", "pl", "cr",
                                     "menu", "u-1", "v-1", "a-1", "true", "imp-1", 9);
    using P = AnalyticsParameter;
    // Platform, source, currency and sdk_source are fixed by the method itself; the caller
    // supplies the unit, format, value and precision.
    const std::vector<AnalyticsParameter> expected = {
        P::Text("ad_platform", "admob"),   P::Text("ad_source", "AdMob"),
        P::Text("ad_unit_name", "unit-2"), P::Text("ad_format", "APP_OPEN"),
        P::Number("value", 0.1),           P::Text("currency", "USD"),
        P::Text("precision", "estimated"), P::Text("sdk_source", "GoogleMobileAdsSDK"),
        P::Text("gameVersion", "3.0.0")};
    const auto hosted = Hosted();
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(hosted[0].name, "app_open");
    // The extra entry is timeSinceStart. Its value changes from run to run, so the first nine of
    // the ten are compared and the last is left out.
    ASSERT_EQ(hosted[0].parameters.size(), expected.size() + 1);
    EXPECT_EQ(std::vector(hosted[0].parameters.begin(), hosted[0].parameters.end() - 1), expected);

    ASSERT_EQ(Platform().size(), 1u);
    PlatformEventData platform;
    // The queue must hold the same nine entries without the time stamp, so the expectation is
    // built from the same list, numbers as double and the rest as text.
    for (const auto& p : expected) {
        if (p.IsNumber())
            platform.emplace_back(p.name, std::get<double>(p.value));
        else
            platform.emplace_back(p.name, std::get<std::string>(p.value));
    }
    EXPECT_EQ(Platform()[0].data, platform);
}

TEST_F(AnalyticsTest, VpnReportFollowsTheDevicesOwnDetection) {
    Externals::AppInfo::SetIdentifier("com.example.game");
    Externals::AppInfo::SetVersion("1.2.0");
    TessorinSDK::VpnResponse server;
    // The server says VPN in every call of this test, so the silence after the first one can come
    // only from the first argument, the device's own finding.
    server.isUsingVpn = true;
    server.isValidUser = true;
    server.fraudScore = 85;
    // Both idfv entries, whichever their letter case, are missing from the report expected below.
    const std::map<std::string, std::string> identifiers = {
        {"googleAdId", "ad-1"}, {"user_id", "u-1"}, {"idfv", "v-1"}, {"IDFV_legacy", "v-0"}};
    const std::map<std::string, std::string> consent = {{"c_adv", "true"}};

    analytics->LogVPN(false, true, server, "tun0", identifiers, consent);
    EXPECT_TRUE(Hosted().empty()) << "the server's verdict alone reports nothing";
    EXPECT_TRUE(Platform().empty());

    analytics->LogVPN(true, false, server, "tun0", identifiers, consent);
    const auto hosted = Hosted();
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(hosted[0].name, "vpn_found");
    using P = AnalyticsParameter;
    // The order is fixed fields, server verdict, interface name, identifiers, then consent. Flags
    // and the score are sent as text, so 85 arrives as "85".
    const std::vector<AnalyticsParameter> expected = {P::Text("package", "com.example.game"),
                                                      P::Text("gameVersion", "1.2.0"),
                                                      P::Text("vd", "false"),
                                                      P::Text("isValidUser", "true"),
                                                      P::Text("isUsingVpn", "true"),
                                                      P::Text("isFromAllowedCountry", "false"),
                                                      P::Text("fraudScore", "85"),
                                                      P::Text("vpn_interface_name", "tun0"),
                                                      P::Text("googleAdId", "ad-1"),
                                                      P::Text("user_id", "u-1"),
                                                      P::Text("c_adv", "true")};
    ASSERT_EQ(hosted[0].parameters.size(), expected.size() + 1);
    EXPECT_EQ(std::vector(hosted[0].parameters.begin(), hosted[0].parameters.end() - 1), expected);

    ASSERT_EQ(Platform().size(), 1u);
    EXPECT_EQ(Platform()[0].name, "vpn_found");
    // The queue receives only the first six entries; score, interface name, identifiers and
    // consent go to the hosted service alone.
    EXPECT_EQ(Platform()[0].data, (PlatformEventData{{"package", std::string("com.example.game")},
                                                     {"gameVersion", std::string("1.2.0")},
                                                     {"vd", std::string("false")},
                                                     {"isValidUser", std::string("true")},
                                                     {"isUsingVpn", std::string("true")},
                                                     {"isFromAllowedCountry", std::string("false")}}));

    analytics->LogVPN(true, true, server, "", {}, {});
    EXPECT_EQ(Find(Hosted()[1].parameters, "vpn_interface_name"), nullptr) << "no interface name, no entry";
}

TEST_F(AnalyticsTest, AVpnReportKeyGivenTwiceReachesTheCaller) {
    // "package" clashes with one of the report's own entries, and in the second call c_adv is in
    // both maps. Unlike a clash inside LogEvent, this exception leaves the method, so callers must
    // keep the keys of both maps apart from each other and from the report's.
    EXPECT_THROW(analytics->LogVPN(true, true, {}, "", {{"package", "x"}}, {}), std::invalid_argument);
    EXPECT_THROW(analytics->LogVPN(true, true, {}, "", {{"c_adv", "true"}}, {{"c_adv", "false"}}),
                 std::invalid_argument);
    // The exception comes before either sink is written, so no half report remains.
    EXPECT_TRUE(Hosted().empty());
    EXPECT_TRUE(Platform().empty());
}

TEST_F(AnalyticsTest, UserIdAndTextPropertiesReachTheService) {
    analytics->SetUserId("player-7");
    analytics->SetUserProperty("user_id", "player-7");
    analytics->SetUserProperty("att_status", "authorized");
    // A repeated name overwrites the earlier value, both in the stored map and at the service.
    analytics->SetUserProperty("user_id", "player-8");
    analytics->SetUserProperty("", "ignored");
    analytics->SetUserProperty("coins", 5);
    analytics->SetUserProperty("ratio", 0.5f);

    const std::map<std::string, std::string> stored = {{"att_status", "authorized"}, {"user_id", "player-8"}};
    EXPECT_EQ(analytics->GetUserProperties(), stored) << "numbers are not stored, nor an empty name";
    auto& service = HostedAnalytics::Default();
    // The id and the property called user_id are separate: changing the property to player-8
    // leaves the id at player-7.
    EXPECT_EQ(service.UserId(), "player-7");
    // What the service received differs from the stored map by this one entry.
    auto sent = stored;
    sent[""] = "ignored";
    EXPECT_EQ(service.UserProperties(), sent) << "an empty name still reaches the service; numbers never do";

    auto copy = analytics->GetUserProperties();
    copy["user_id"] = "changed";
    EXPECT_EQ(analytics->GetUserProperties().at("user_id"), "player-8") << "callers get a copy";
}

TEST_F(AnalyticsTest, TestGroupsKeepTheirFirstPositionAndLastVariant) {
    Engine::LogCapture log;
    analytics->SetTestGroupVariant("exp_shop", "a");
    // An empty group name is dropped without a log line, as the expected log shows.
    analytics->SetTestGroupVariant("", "lost");
    // Written colour first, but both the groups and the log have bonus first: a whole set is
    // applied in name order.
    analytics->SetTestGroupVariants({{"exp_color", "blue"}, {"exp_bonus", "on"}});
    // An existing group is updated where it stands, so exp_shop stays first and takes variant b.
    // The change is still logged again.
    analytics->SetTestGroupVariant("exp_shop", "b");

    using Group = std::map<std::string, std::string>;
    EXPECT_EQ(analytics->GetTestGroups(),
              (std::vector<Group>{{{"group", "exp_shop"}, {"variant", "b"}},
                                  {{"group", "exp_bonus"}, {"variant", "on"}},
                                  {{"group", "exp_color"}, {"variant", "blue"}}}));
    EXPECT_EQ(SdkLines(log), (std::vector<std::string>{
                                 "log: SetTestGroupVariant: exp_shop - a",
                                 "log: SetTestGroupVariant: exp_bonus - on",
                                 "log: SetTestGroupVariant: exp_color - blue",
                                 "log: SetTestGroupVariant: exp_shop - b",
                             }));
    TessorinSDK::AnalyticsBase base;
    base.SetTestGroupVariant("exp_shop", "a");
    EXPECT_TRUE(base.GetTestGroups().empty()) << "the base keeps nothing";
}

TEST(HostedAnalyticsFile, HoldsEveryCallAsOneJsonLine) {
    Engine::Debug::SetStderrEnabled(false);
    const auto dir =
        std::filesystem::temp_directory_path() / ("hosted_analytics_" + std::to_string(::getpid()));
    // Clears anything an earlier run with the same process id left, since the file is appended to
    // and old lines would spoil the count.
    std::filesystem::remove_all(dir);
    {
        Engine::ApplicationOptions options;
        options.dataDir = dir;
        Engine::Application app(options);
        app.Start();
        auto& service = HostedAnalytics::Default();
        // The quotes inside the value must be escaped in the file, or parsing the line back would
        // throw.
        service.LogEvent("level_end", {AnalyticsParameter::Text("result", "won \"big\""),
                                       AnalyticsParameter::Number("stars", 3)});
        service.SetUserId("player-7");
        service.SetUserProperty("att_status", "denied");
        EXPECT_EQ(service.Events().size(), 1u);
    }
    {
        // Starting another Application replaces the process's service, and the old one writes out
        // its pending lines as it goes. The file is read only after that.
        Engine::Application next;
        EXPECT_TRUE(HostedAnalytics::Default().Events().empty()) << "every Application starts afresh";
    }

    std::ifstream in(dir / HostedAnalytics::kLogFileName);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    // Compared as parsed JSON, so spacing and key order inside an object do not matter, while the
    // order of the parameters does.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"type":"event","name":"level_end","parameters":[
        {"name":"result","value":"won \"big\""},{"name":"stars","value":3.0}]})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"type":"user_id","value":"player-7"})"));
    EXPECT_EQ(lines[2],
              nlohmann::json::parse(R"({"type":"user_property","name":"att_status","value":"denied"})"));
    std::filesystem::remove_all(dir);
    Engine::Debug::SetStderrEnabled(true);
}

// The hosted service's file is written on a thread of its own: these read it back.
class HostedAnalyticsFileTest : public ::testing::Test {
protected:
    HostedAnalyticsFileTest() {
        Engine::Debug::SetStderrEnabled(false);
        // The tests of this fixture share one folder name within a process, so it is emptied
        // before use as well as afterwards.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Engine::ApplicationOptions options;
        options.dataDir = dir;
        app = std::make_unique<Engine::Application>(options);
        app->Start();
    }
    ~HostedAnalyticsFileTest() override {
        app.reset();
        std::filesystem::remove_all(dir);
        Engine::Debug::SetStderrEnabled(true);
    }
    // Reads whatever is in the file now; a missing file gives an empty list, and a half-written
    // line makes parse throw. Call it only after Flush or once the service is gone.
    std::vector<nlohmann::json> Lines() const {
        std::ifstream in(dir / HostedAnalytics::kLogFileName);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Makes the number the first parameter, where NameAndNumber looks for it. It is written as a
    // double and read back as int, so 1999.0 becomes 1999.
    static void Numbered(HostedAnalytics& service, const std::string& name, int n) {
        service.LogEvent(name, {AnalyticsParameter::Number("n", n)});
    }
    static std::pair<std::string, int> NameAndNumber(const nlohmann::json& line) {
        return {line["name"].get<std::string>(), line["parameters"][0]["value"].get<int>()};
    }

    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hosted_analytics_file_" + std::to_string(::getpid()));
    std::unique_ptr<Engine::Application> app;
};

TEST_F(HostedAnalyticsFileTest, KeepsTheOrderOfManyCallsFromOneThreadAndFromSeveral) {
    auto& service = HostedAnalytics::Default();
    // Together 3000 main events, 30 user properties (one for every hundredth event) and 4 x 500
    // thread events: 5030 lines.
    constexpr int kMain = 3000, kThreads = 4, kPerThread = 500;
    for (int i = 0; i < kMain; ++i) {
        Numbered(service, "main", i);
        if (i % 100 == 0) service.SetUserProperty("step", std::to_string(i));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&service, t] {
            for (int i = 0; i < kPerThread; ++i)
                Numbered(service, "thread_" + std::to_string(t), i);
        });
    // All threads must have made their calls before the Flush, which can only wait for what has
    // been logged by then.
    for (auto& thread : threads)
        thread.join();
    service.Flush();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kMain + kMain / 100 + kThreads * kPerThread));
    // The main loop was over before a thread started, so its lines must fill the front of the
    // file. After events 0, 100, 200 and so on the matching property line is expected next.
    size_t at = 0;
    for (int i = 0; i < kMain; ++i) {
        ASSERT_EQ(NameAndNumber(lines[at++]), std::make_pair(std::string("main"), i)) << at;
        if (i % 100 == 0) {
            ASSERT_EQ(lines[at]["type"], "user_property") << at;
            ASSERT_EQ(lines[at++]["value"], std::to_string(i)) << at;
        }
    }
    // Each thread's calls in its own order, none lost.
    std::map<std::string, int> next;
    // Lines of different threads may mix freely, but within one name the numbers must run 0, 1, 2
    // without a gap. next starts each name at 0, so a thread whose lines read 0, 1, 3 fails at 3.
    for (; at < lines.size(); ++at) {
        auto [name, n] = NameAndNumber(lines[at]);
        ASSERT_EQ(n, next[name]++) << name;
    }
    // Catches lines missing from a thread's end, which the running count above cannot notice.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next["thread_" + std::to_string(t)], kPerThread);
}

TEST_F(HostedAnalyticsFileTest, NothingIsLostWhenTheServiceGoesRightAfterLogging) {
    // A service of the test's own, beside the process's default one; both append to the same file
    // in this folder.
    auto service = std::make_shared<HostedAnalytics>();
    for (int i = 0; i < 2000; ++i)
        Numbered(*service, "e", i);
    // No Flush comes first: destroying the service must itself wait until the 2000 lines are
    // written.
    service.reset();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2000u);
    EXPECT_EQ(NameAndNumber(lines.back()), std::make_pair(std::string("e"), 1999));

    // The process's service too, when a new Application replaces it.
    Numbered(HostedAnalytics::Default(), "last", 0);
    app.reset();
    // The new Application has no data folder of this test, yet the line logged before it must be
    // in the old file. The total of 2001 also shows that the default service appended to the file
    // instead of starting it over.
    app = std::make_unique<Engine::Application>();
    lines = Lines();
    ASSERT_EQ(lines.size(), 2001u);
    EXPECT_EQ(NameAndNumber(lines.back()), std::make_pair(std::string("last"), 0));
}

// The file is a pipe nobody reads yet: opening it for writing waits for a reader. The
// callers go on all the same, and the lines arrive once someone reads.
TEST_F(HostedAnalyticsFileTest, CallersNeverWaitForTheDisk) {
    const auto fifo = dir / HostedAnalytics::kLogFileName;
    // The pipe has to be there before anything is logged, or the service would create an ordinary
    // file under that name.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto service = std::make_shared<HostedAnalytics>();
    // If LogEvent opened the file itself, this loop would hang at its first call. The events are
    // already readable from memory before a byte is written.
    for (int i = 0; i < 100; ++i)
        Numbered(*service, "e", i);
    EXPECT_EQ(service->Events().size(), 100u);

    // Opening the reading end lets the writer's blocked open go on, and itself waits until a
    // writer is there.
    const int reader = ::open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    // Must come before the reading loop, which ends only when the writing end is closed. It can
    // finish without a reader at work because the lines fit in the pipe.
    service.reset(); // 100 short lines fit the pipe's buffer
    std::string text;
    char buffer[4096];
    // read gives 0 once the writer has closed and the pipe is empty; a negative result also ends
    // the loop.
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(reader);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100);
    // Checks the raw text, so type comes before name in the written line, which a parsed
    // comparison would not show.
    EXPECT_EQ(text.rfind("{\"type\":\"event\",\"name\":\"e\"", 0), 0u);
}

TEST_F(HostedAnalyticsFileTest, AFileThatCannotBeWrittenIsReportedOnceAndTheEventsStayInMemory) {
    // A folder where the file should be: it cannot be opened for appending.
    const auto file = dir / HostedAnalytics::kLogFileName;
    std::filesystem::create_directory(file);
    Engine::LogCapture log;
    auto& service = HostedAnalytics::Default();
    for (int i = 0; i < 50; ++i) {
        Numbered(service, "e", i);
        // Flushes at 0, 10, 20, 30 and 40, and once more after the loop, so the write fails at
        // least six times while one error is expected.
        if (i % 10 == 0) service.Flush(); // separate batches: each one fails again
    }
    service.Flush();
    const auto errors = log.Messages(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Hosted analytics: cannot write " + file.string() + ": ", 0), 0u) << errors[0];
    EXPECT_EQ(service.Events().size(), 50u);

    // Once the fault is gone the file is written again; a later fault is reported anew.
    std::filesystem::remove(file);
    Numbered(service, "after", 0);
    service.Flush();
    // Only "after" is in the file. The 50 events logged during the fault stay in memory and are
    // not written later.
    ASSERT_EQ(Lines().size(), 1u);
    std::filesystem::remove(file);
    // The successful write in between makes the service report again, so this second fault brings
    // the number of errors from one to two.
    std::filesystem::create_directory(file);
    Numbered(service, "again", 0);
    service.Flush();
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 2u);
}

} // namespace
