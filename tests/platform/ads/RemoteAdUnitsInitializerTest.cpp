// The ad unit ids from the game API, or from the public fallback file when the API fails, against
// the sandbox; the interstitial tier list built from them; and the fallback file's address.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Externals/AppInfo.h"
#include "ads/RemoteAdUnitsInitializer.h"
#include "platform/PlatformTesting.h"
#include "platform/core/SdkTesting.h"

namespace {

using TessorinSDK::AdSettings;
using TessorinSDK::Ads::RemoteAdUnitsInitializer;

// Serves both the game API and the fallback file from one sandbox. The configured ids have texts
// of their own, so an id found in the settings tells which source it came from.
class RemoteAdUnitsTest : public PlatformTesting::ClientTest<> {
protected:
    RemoteAdUnitsTest() {
        units = MakeUnits();
        configured.bannerIdentifier = "configured-banner";
        configured.interIdentifier = "configured-inter";
        configured.rewardedIdentifier = "configured-rewarded";
        configured.multiInterIdentifiers = {"configured-inter"};
        StartUp(false);
    }
    RemoteAdUnitsInitializer* MakeUnits() {
        auto* made =
            Engine::GameObject::Create("AdNetworksManager")->AddComponent<RemoteAdUnitsInitializer>();
        // The sandbox's port is known only at run time, so each initializer is pointed at it here.
        made->fallbackStorageHost = "127.0.0.1:" + std::to_string(server.Port());
        return made;
    }
    // Asks for the ids and waits until the initializer reports itself initialised.
    void Fetch() {
        units->Initialise(client);
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on, with
        // the failure recorded.
        ASSERT_TRUE(StepUntil([&] { return units->IsInitialised(); }));
    }
    // The file is named after the app's identifier, so each app has its own.
    std::string FallbackPath() const {
        return std::string(RemoteAdUnitsInitializer::kFallbackPathPrefix) + Externals::AppInfo::Identifier() +
               ".json";
    }

    RemoteAdUnitsInitializer* units = nullptr;
    AdSettings configured;
};

TEST_F(RemoteAdUnitsTest, TheTierListTakesHighMediumAndRegularInThatOrderAndSkipsBlankIds) {
    struct Case {
        const char* name;
        Sandbox::AdUnitIds ids;
        bool mediumEnabled;
        std::vector<std::string> tiers;
        const char* skipLine; // the SDK line for a medium id left out, or nullptr
    };
    // The ids stand in the order banner, rewarded, interstitial, high, medium, which is not the
    // order of the tier list.
    const Sandbox::AdUnitIds all{"B", "R", "I", "H", "M"};
    const std::vector<Case> cases = {
        {"all five, medium on", all, true, {"H", "M", "I"}, nullptr},
        {"all five, medium off", all, false, {"H", "I"}, "log: Skip remoteInterMedium: M"},
        {"only the regular id", {"", "", "I", "", ""}, true, {"I"}, nullptr},
        {"blank tiers", {"B", "R", " ", "\t", "  "}, true, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Identity().SetAdUnitIds(c.ids);
        units = MakeUnits();
        Fetch();
        // Drops the lines written while fetching, so the comparison below sees only what
        // ApplySettings logs.
        logs.Clear();
        AdSettings settings = configured;
        settings.isDynamicMidAdUnitEnabled = c.mediumEnabled;
        AdSettings& applied = units->ApplySettings(settings);
        // The settings are changed in place, and the same object is handed back.
        EXPECT_EQ(&applied, &settings);
        EXPECT_EQ(settings.multiInterIdentifiers, c.tiers);
        // The single ids are written as received, blank or not.
        EXPECT_EQ(settings.bannerIdentifier, c.ids.banner);
        EXPECT_EQ(settings.rewardedIdentifier, c.ids.rewarded);
        EXPECT_EQ(settings.interIdentifier, c.ids.interstitial);
        const auto sdk = SdkTesting::SdkLines(logs);
        EXPECT_EQ(sdk, c.skipLine ? std::vector<std::string>{c.skipLine} : std::vector<std::string>{});
    }
    // Reads the log of the last case, in which the tab has to appear as a backslash and a t.
    EXPECT_TRUE(logs.Contains("RemoteAdUnits: $Apply RemoteIds: banner:B inter_hi:\\t, inter_med:  , inter: "
                              " rewarded:R"));
    EXPECT_TRUE(logs.Contains("RemoteAdUnits: Set adSettings: B  R"));
    EXPECT_EQ(server.RequestsTo(FallbackPath()).size(), 0u) << "the API answered every time";
}

// The reply is the platform's text: a line break in it must not start a log line of its own.
TEST_F(RemoteAdUnitsTest, AReplyWithALineBreakIsLoggedOnOneLine) {
    // The second half of this reply looks like a log entry of its own. The break has to appear as
    // visible escapes, which keeps everything on one line.
    server.AddFault("/get/adUnitIds", Sandbox::Fault::Body("not ids\r\n[error] forged"));
    Fetch();
    EXPECT_TRUE(logs.Contains("RemoteAdUnits: Data retrieved OK: not ids\\r\\n[error] forged"));
    for (const auto& entry : logs.Entries())
        EXPECT_EQ(entry.message.find_first_of("\r\n"), std::string::npos) << entry.message;
}

// One combination of API and fallback file. The expected banner id also names the source that
// should have won.
struct SourceCase {
    const char* name;
    std::optional<Sandbox::Fault> apiFault; // for every attempt
    std::optional<Sandbox::Fault> fileFault;
    // When false, the sandbox has no fallback file at all, which is different from a file that
    // breaks on the way.
    bool fileServed;
    const char* banner; // after ApplySettings
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SourceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class RemoteAdUnitsSourcesTest : public RemoteAdUnitsTest,
                                 public ::testing::WithParamInterface<SourceCase> {};

TEST_P(RemoteAdUnitsSourcesTest, TheFallbackFileAnswersWhenTheGameApiFailsAndBothDownStillEndInitialised) {
    const SourceCase& c = GetParam();
    if (c.apiFault) server.AddFault("/get/adUnitIds", *c.apiFault);
    if (c.fileFault) server.AddFault(FallbackPath(), *c.fileFault);
    if (!c.fileServed) server.Identity().SetFallbackAdUnitIds(std::nullopt);
    Fetch();

    AdSettings settings = configured;
    // A JSON snapshot covers every serialized field, so the comparison later also catches a change
    // outside the ad unit ids.
    const std::string before = Engine::JsonUtility::ToJson(settings);
    units->ApplySettings(settings);
    EXPECT_EQ(settings.bannerIdentifier, c.banner);
    const bool received = RemoteAdUnitsInitializer::DataRemote().has_value();
    // The banner id and the stored reply have to agree: received data exists exactly when the
    // configured id was replaced.
    EXPECT_EQ(received, std::string(c.banner) != "configured-banner");
    if (!received) {
        EXPECT_EQ(Engine::JsonUtility::ToJson(settings), before) << "left as configuration gave it";
        EXPECT_TRUE(logs.Contains("RemoteAdUnits: Fallback data request failed: "));
    }

    const auto asked = server.RequestsTo(FallbackPath());
    // The file is asked for once when the API fails, whatever becomes of that request, and not at
    // all when the API answers.
    EXPECT_EQ(asked.size(), c.apiFault ? 1u : 0u);
    if (!asked.empty()) {
        EXPECT_FALSE(asked[0].Header("Authorization")) << "the game API's credentials stay with the game API";
    }
    EXPECT_EQ(logs.Contains("RemoteAdUnits: Request data FAILED - request fallback..."),
              c.apiFault.has_value());
    EXPECT_EQ(
        logs.Contains("RemoteAdUnits: Fallback data retrieve FAILED - Initialize with default ads settings"),
        !received);
    if (received && c.apiFault) {
        EXPECT_TRUE(
            logs.Contains("RemoteAdUnits: Data retrieved OK: {\"banner_ad_unit_id\":\"sandbox-fallback-"));
    }
}

// ApiReplyNotAnObject shows that a delivered reply can still count as a failure: [1,2] is valid
// JSON but holds no ids. The last three cases lose both sources and must keep the configured ids.
// The names become part of the test names, so they have to be unique and plain.
INSTANTIATE_TEST_SUITE_P(
    Sources, RemoteAdUnitsSourcesTest,
    ::testing::Values(
        SourceCase{"ApiAnswers", std::nullopt, std::nullopt, true, "sandbox-banner"},
        SourceCase{"ApiFails", Sandbox::Fault::Status(500, 5), std::nullopt, true, "sandbox-fallback-banner"},
        SourceCase{"ApiReplyNotAnObject", Sandbox::Fault::Body("[1,2]", 5), std::nullopt, true,
                   "sandbox-fallback-banner"},
        SourceCase{"BothDown", Sandbox::Fault::Status(503, 5), std::nullopt, false, "configured-banner"},
        SourceCase{"FileUnreadable", Sandbox::Fault::Status(500, 5), Sandbox::Fault::BrokenBody(), true,
                   "configured-banner"},
        SourceCase{"FileUnreachable", Sandbox::Fault::Status(500, 5), Sandbox::Fault::Reset(), true,
                   "configured-banner"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteAdUnitsIds, ReadAbsentKeysAsEmptyAndRefuseWhatIsNotAnObjectOfTexts) {
    std::string error;
    // A null and a missing key both give an empty id, and the number under an unknown key is
    // ignored. A number under a known key, as in the list below, refuses the whole text.
    auto data = RemoteAdUnitsInitializer::RemoteAdIdsData::FromJson(
        R"({"interstitial_ad_unit_id":"I","banner_ad_unit_id":null,"other":5})", error);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->interstitial_ad_unit_id, "I");
    EXPECT_EQ(data->banner_ad_unit_id, "");
    EXPECT_EQ(data->interstitial_high_ad_unit_id, "");
    for (const char* text : {"", "[]", "\"x\"", "{\"banner_ad_unit_id\":7}", "{broken"})
        EXPECT_FALSE(RemoteAdUnitsInitializer::RemoteAdIdsData::FromJson(text, error)) << text;
}

TEST(RemoteAdUnitsAddress, APublicStorageHostIsAskedOverHttpsAndOnlyLoopbackOverPlainHttp) {
    // This test has no fixture, so it starts an engine of its own before creating a game object.
    Engine::Application app;
    app.Start();
    auto* units = Engine::GameObject::Create("ads")->AddComponent<RemoteAdUnitsInitializer>();
    const std::string path = std::string(RemoteAdUnitsInitializer::kFallbackPathPrefix) +
                             Externals::AppInfo::Identifier() + ".json";
    EXPECT_EQ(units->FallbackUrl(), "http://127.0.0.1:47800" + path) << "the sandbox by default";
    struct Case {
        const char* host;
        bool plainOnLoopback;
        const char* scheme;
    };
    const Case cases[] = {
        {"localhost:9", true, "http://"},
        {"[::1]:9", true, "http://"},
        {"127.1.2.3", true, "http://"},
        {"storage.example.com", true, "https://"},
        {"127.0.0.1.example.com", true, "https://"},
        {"10.0.0.1:80", true, "https://"},
        {"127.0.0.1:47800", false, "https://"},
    };
    for (const auto& c : cases) {
        units->fallbackStorageHost = c.host;
        units->plainOnLoopback = c.plainOnLoopback;
        EXPECT_EQ(units->FallbackUrl(), c.scheme + std::string(c.host) + path) << c.host;
    }
}

} // namespace
