/*
 * Drives the link-opening calls of MetaServiceUtilities against the local Android runtime and
 * checks the two things they leave behind: the intents the runtime recorded and the SDK's lines in
 * the captured log. A test first shapes the device with installed packages, view schemes or
 * failing starts, and where needed the allowed targets, then makes the call and compares whole
 * lists, so an extra intent or line fails as surely as a missing one. Both records accumulate
 * within a test, so the loops over several links clear them on each turn. The fixture starts a
 * fresh application per test before it takes the runtime pointer.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/AndroidRuntime.h"
#include "meta/MetaServiceUtilities.h"
#include "platform/core/SdkTesting.h"

namespace {

using Externals::AndroidIntent;
using Externals::AndroidRuntime;
using TessorinSDK::CompanionLinkSettings;
using TessorinSDK::MetaServiceUtilities;

constexpr const char* kStorePage = "market://details?id=com.tessorin.app";

class MetaServiceUtilitiesTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the log capture already exists when the
    // application starts. Stderr is muted because several tests provoke errors on purpose.
    MetaServiceUtilitiesTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        device = AndroidRuntime::Local();
    }
    // The application goes down before stderr comes back, so whatever it logs while stopping stays
    // quiet as well.
    ~MetaServiceUtilitiesTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Replaces the whole list rather than adding to it, so an empty argument refuses even the
    // store page. Tests that skip this call count on the default targets being in force.
    void Allow(std::vector<std::string> targets) {
        auto settings = Engine::ScriptableObject::CreateInstance<CompanionLinkSettings>();
        settings->allowedLinkTargets = std::move(targets);
        MetaServiceUtilities::SetSettings(settings);
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        for (const auto& intent : device->Started())
            out.push_back(intent.action == AndroidIntent::kActionView ? "view " + intent.uri
                                                                      : "launch " + intent.package);
        return out;
    }
    std::vector<std::string> Lines() const { return SdkTesting::SdkLines(log); }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture log;
    // Not owned here; it stays null until the constructor body has started the application.
    Externals::LocalAndroidRuntime* device = nullptr;
};

TEST_F(MetaServiceUtilitiesTest, InstalledCompanionAppIsLaunched) {
    device->Install(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    MetaServiceUtilities::TryOpenTNApp();
    EXPECT_EQ(Started(), std::vector<std::string>{"launch com.tessorin.app"});
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MetaServiceUtilitiesTest, WithoutTheAppItsStorePageOpens) {
    MetaServiceUtilities::TryOpenTNApp();
    EXPECT_EQ(Started(), std::vector<std::string>{std::string("view ") + kStorePage});
    EXPECT_EQ(Lines(), std::vector<std::string>{"error: Failed to get launch intent for TN app"});
}

TEST_F(MetaServiceUtilitiesTest, AFailedStartIsLoggedAndNothingElseHappens) {
    device->Install(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    // Makes starts fail with this text, which then ends the logged line. The launch intent was
    // found, so its failure is final and the store page is not tried.
    device->FailStarts("SecurityException");
    MetaServiceUtilities::TryOpenTNApp();
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"error: Failed to open TN app: SecurityException"});

    log.Clear();
    // Starts still fail, but without the package the call takes its other branch: no launch
    // intent, then the store page, whose start fails too. That is why two lines follow.
    device->Uninstall(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    MetaServiceUtilities::TryOpenTNApp();
    // The parentheses around the vector are needed: a comma inside bare braces would split the
    // macro's arguments.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"error: Failed to get launch intent for TN app",
                                                 "error: Failed to open TN app: SecurityException"}));
}

TEST_F(MetaServiceUtilitiesTest, EmptyDeepLinkOpensTheCompanionAppWithAWarning) {
    device->Install(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    // An empty link is not treated as a refused target: it gets one warning and goes straight on
    // to the companion app.
    MetaServiceUtilities::TryOpenDeepLink("");
    EXPECT_EQ(Started(), std::vector<std::string>{"launch com.tessorin.app"});
    EXPECT_EQ(Lines(), std::vector<std::string>{"warning: MetaServiceUtilities: Deep link is null or empty"});
}

TEST_F(MetaServiceUtilitiesTest, AllowedDeepLinkOpensAndAFailingOneFallsBackToTheApp) {
    Allow({"market://details", "tn://cashout"});
    device->AddViewScheme("tn");
    device->Install(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    MetaServiceUtilities::TryOpenDeepLink("tn://cashout?user=42");
    EXPECT_EQ(Started(), std::vector<std::string>{"view tn://cashout?user=42"});
    EXPECT_TRUE(Lines().empty());

    device->ClearStarted();
    // The link stays allowed but nothing on the device handles it now, so the start itself fails.
    // The log needs no clearing, as it was just checked to be empty.
    device->RemoveViewScheme("tn");
    MetaServiceUtilities::TryOpenDeepLink("tn://cashout");
    EXPECT_EQ(Started(), std::vector<std::string>{"launch com.tessorin.app"});
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           "error: Failed to open deep link: No Activity found to handle Intent { "
                           "act=android.intent.action.VIEW dat=tn://cashout }"});
}

// The cash-out links the platform sends open by default, as the store page does.
TEST_F(MetaServiceUtilitiesTest, CashOutLinksOpenWithTheDefaultTargets) {
    device->Install(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    device->AddViewScheme("tn");
    device->AddViewScheme("https");
    // Query, trailing slash, path and an explicit 443, the default https port, all leave the
    // target unchanged.
    for (const std::string link :
         {"tn://cashout?user=42", "tn://cashout/", "https://cashout.tessorin.com/start?u=1",
          "https://cashout.tessorin.com:443/x"}) {
        log.Clear();
        device->ClearStarted();
        EXPECT_TRUE(MetaServiceUtilities::IsLinkAllowed(link)) << link;
        MetaServiceUtilities::TryOpenDeepLink(link);
        EXPECT_EQ(Started(), std::vector<std::string>{"view " + link});
        EXPECT_TRUE(Lines().empty()) << link;
    }
    EXPECT_TRUE(MetaServiceUtilities::IsLinkAllowed("TN://CashOut?x=1"));
}

// Only the targets the build allows reach the device.
TEST_F(MetaServiceUtilitiesTest, LinksOutsideTheAllowedTargetsAreRefusedByDefault) {
    device->Install(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    // The device can open these schemes, so a refusal below comes from the allowed list and not
    // from a missing handler.
    device->AddViewScheme("intent");
    device->AddViewScheme("file");
    device->AddViewScheme("tn");
    device->AddViewScheme("http");
    device->AddViewScheme("https");
    // Each link is paired with the target the error names. Scheme and host must match whole: http
    // is not https, and a host that merely begins with an allowed one differs from it. Text before
    // an @ is user information, so the host is what follows it.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"https://evil.example/cashout?u=1", "https://evil.example"},
        {"intent://scan/#Intent;scheme=zxing;end", "intent://scan"},
        {"file:///data/data/secret", "file://"},
        {"tn://settings", "tn://settings"},
        {"http://cashout.tessorin.com/start", "http://cashout.tessorin.com"},
        {"https://cashout.tessorin.com.evil.example/", "https://cashout.tessorin.com.evil.example"},
        {"https://cashout.tessorin.com@evil.example/", "https://evil.example"},
        {"market://search?q=coins", "market://search"},
        {"market:details", "market://"},
        {"no scheme at all", "(none)"},
    };
    for (const auto& [link, target] : refused) {
        log.Clear();
        device->ClearStarted();
        EXPECT_FALSE(MetaServiceUtilities::IsLinkAllowed(link)) << link;
        MetaServiceUtilities::TryOpenDeepLink(link);
        EXPECT_EQ(Started(), std::vector<std::string>{"launch com.tessorin.app"}) << link;
        const auto lines = Lines();
        // Stops the test before the indexing below if a line is missing.
        ASSERT_EQ(lines.size(), 2u) << link;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // check.
        EXPECT_EQ(lines[0].rfind("warning: MetaServiceUtilities: Refused to open ", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], "error: Failed to open deep link: link target not allowed: " + target) << link;
        EXPECT_EQ(lines[0].find("?"), std::string::npos) << "no query in the log: " << lines[0];
    }
    EXPECT_TRUE(MetaServiceUtilities::IsLinkAllowed(kStorePage));
    EXPECT_TRUE(MetaServiceUtilities::IsLinkAllowed("MARKET://Details?id=x"));
}

TEST_F(MetaServiceUtilitiesTest, TheShippedSettingsAllowTheStorePageAndTheCashOutLinks) {
    Engine::Assets::RegisterType<CompanionLinkSettings>("CompanionLinkSettings");
    auto shipped = Engine::Assets::Load<CompanionLinkSettings>("sdk/CompanionLinks");
    ASSERT_NE(shipped, nullptr);
    const std::vector<std::string> expected = {"market://details", "tn://cashout",
                                               "https://cashout.tessorin.com"};
    EXPECT_EQ(shipped->allowedLinkTargets, expected);
    // The list exists both in the asset and in code, so a change to one needs the same change in
    // the other, order included.
    EXPECT_EQ(CompanionLinkSettings().allowedLinkTargets, expected) << "the built-in defaults match the file";
}

TEST_F(MetaServiceUtilitiesTest, ARefusedStorePageEndsTheAttempt) {
    // With no app installed and no target allowed, the store page was the last resort, so nothing
    // starts. A refused deep link, by contrast, still falls back to the app.
    Allow({});
    MetaServiceUtilities::TryOpenTNApp();
    EXPECT_TRUE(Started().empty());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "error: Failed to get launch intent for TN app");
    EXPECT_EQ(lines[1],
              "warning: MetaServiceUtilities: Refused to open market://details, not an allowed link target");
    EXPECT_EQ(lines[2], "error: Failed to open TN app: link target not allowed: market://details");
}

} // namespace
