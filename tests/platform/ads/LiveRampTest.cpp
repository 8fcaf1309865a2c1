// The identity envelope through the real client against the sandbox: the go-ahead and the
// consent, the hashed e-mail, the envelope SDK's start by region, and the envelope handed to the
// four ad SDKs in order; nothing of it in the log.

#include <memory>
#include <string>
#include <vector>

#include "Externals/AdIdentitySdks.h"
#include "Externals/IdentityEnvelopeSdk.h"
#include "Externals/MediationSdk.h"
#include "ads/LiveRamp.h"
#include "api/consent/UserCentricsController.h"
#include "platform/PlatformTesting.h"

namespace {

using Externals::AdIdentitySdks;
using Externals::IdentityEnvelopeSdk;
using TessorinSDK::LiveRamp;
using TessorinSDK::LiveRampHandler;

// Runs the handler against the sandbox server and the scripted SDKs. The SDK records are static
// and outlive a test, so they are cleared both before and after each one.
class LiveRampTest : public PlatformTesting::ClientTest<> {
protected:
    LiveRampTest() {
        AdIdentitySdks::Reset();
        IdentityEnvelopeSdk::Reset();
        config = Engine::ScriptableObject::CreateInstance<LiveRamp>();
        config->configId = "cfg-7";
        // The platform's go-ahead is on by default here; the test of a refusal turns it off.
        server.Identity().SetShouldUseRampId(true);
    }
    ~LiveRampTest() override {
        AdIdentitySdks::Reset();
        IdentityEnvelopeSdk::Reset();
    }
    // Builds a handler as a start-up would: settings first, then the two services, then
    // Initialize, which needs all of them in place. The handler belongs to its game object, so a
    // test that starts a second one destroys the first before calling this.
    LiveRampHandler* Start() {
        handler = Engine::GameObject::Create("LiveRampHandler")->AddComponent<LiveRampHandler>();
        config->handler = handler;
        handler->UpdateFromRemoteConfig("", config.get());
        handler->_apiService = api;
        handler->_userService = users;
        handler->Initialize();
        return handler;
    }
    // Start-up to the end of the chain (or of what can happen of it).
    void RunChain() {
        // The result is ignored on purpose, since in the refusal and failure tests the envelope
        // never arrives and the wait simply runs to its bound.
        StepUntil([this] { return !handler->Envelope.empty(); }, 300);
        // The condition is never true, so this runs its full length. It leaves room for the
        // hand-over to the ad SDKs after the envelope, or for a request that should not have been
        // made to show itself.
        StepUntil([] { return false; }, 20);
    }
    // The consent belongs to the user service, not to the handler, so what a test sets here stays
    // in force when the handler is replaced.
    TessorinSDK::UserCentricsController& Consent() { return *users->UserCentrics(); }

    std::shared_ptr<LiveRamp> config;
    LiveRampHandler* handler = nullptr;
};

TEST_F(LiveRampTest, TheEnvelopeReachesTheFourAdSdksInOrderAndIsNeverLogged) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    Start();
    // Checked before any frame has run after Initialize, so start-up does not wait for the server
    // or the envelope SDK.
    EXPECT_TRUE(handler->IsInitialized()) << "reported before any network step";
    RunChain();
    EXPECT_EQ(handler->Envelope, "sandbox-envelope-AxZ9");
    const auto given = AdIdentitySdks::Current();
    const std::string key = "rampid.envelope";
    EXPECT_EQ(given.mediationExtras.at(key), "sandbox-envelope-AxZ9");
    EXPECT_EQ(Externals::MediationSdk::Calls().extraParameters.at(key), "sandbox-envelope-AxZ9");
    EXPECT_EQ(given.biddingTargetingEnvelope, std::optional<std::string>("sandbox-envelope-AxZ9"));
    EXPECT_EQ(given.biddingUnifiedIds, (std::map<std::string, std::string>{{key, "sandbox-envelope-AxZ9"}}));
    EXPECT_EQ(given.audioExtendedIds.at(key), "sandbox-envelope-AxZ9");
    // The full list fixes the order and also shows that each SDK was called once.
    EXPECT_EQ(given.calls,
              (std::vector<std::string>{"SetMediationExtraParameter", "SetBiddingTargetingEnvelope",
                                        "SetBiddingPublisherUnifiedIds", "SetAudioExtendedUserId"}));

    const auto& sdk = IdentityEnvelopeSdk::Calls();
    EXPECT_EQ(sdk.loggingEnabled, false);
    ASSERT_TRUE(sdk.configuration.has_value());
    EXPECT_EQ(sdk.configuration->configId, "cfg-7");
    EXPECT_EQ(sdk.configuration->apiKey, "");
    EXPECT_FALSE(sdk.configuration->testMode);
    EXPECT_FALSE(sdk.configuration->logToFile);
    // A default-built hash holds the values the sandbox serves, so these checks show that all
    // three digests pass through unchanged.
    const Sandbox::EmailHash hash;
    ASSERT_TRUE(sdk.identifier.has_value());
    EXPECT_EQ(sdk.identifier->sha256, hash.sha256);
    EXPECT_EQ(sdk.identifier->sha1, hash.sha1);
    EXPECT_EQ(sdk.identifier->md5, hash.md5);
    const auto paths = Paths();
    const auto status = std::find(paths.begin(), paths.end(), "/rampid/status");
    ASSERT_NE(status, paths.end());
    // The hashed e-mail has to be the very next request after the status, which shows that the
    // go-ahead is asked for first.
    EXPECT_EQ(*(status + 1), "/rampid/emailHash");

    // Runs last, when the whole chain has logged what it is going to log. Searching inside each
    // message also finds a value embedded in a longer line.
    for (const auto& entry : logs.Entries()) {
        for (const std::string& secret :
             {hash.sha256, hash.sha1, hash.md5, std::string("sandbox-envelope-AxZ9")})
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
}

// Two refusals in a row on one server. The request counts add up over both halves, so the status
// goes from 1 to 2 while the e-mail count stays at 0. The SDK records are not cleared in between,
// so the final check on managers covers both halves.
TEST_F(LiveRampTest, RefusedConsentOrNoGoAheadAsksForNoHashedEmail) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    Consent().SetIsAcceptAll(false);
    Start();
    RunChain();
    EXPECT_EQ(Count("/rampid/status"), 1u);
    EXPECT_EQ(Count("/rampid/emailHash"), 0u) << "consent refused";
    EXPECT_EQ(handler->Envelope, "");

    Consent().SetIsAcceptAll(true);
    server.Identity().SetShouldUseRampId(false);
    // The first handler is removed before the second starts, so that requests counted from here on
    // come from one handler only.
    Engine::Object::DestroyImmediate(handler->GetGameObject());
    Start();
    RunChain();
    EXPECT_EQ(Count("/rampid/status"), 2u);
    EXPECT_EQ(Count("/rampid/emailHash"), 0u) << "the platform said no";
    EXPECT_EQ(IdentityEnvelopeSdk::Calls().managers, 0);
}

// The no-legislation consent is given outside the GDPR region, and inside it only with CCPA.
TEST_F(LiveRampTest, TheNoLegislationConsentFollowsTheRegion) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    struct Case {
        bool gdpr;
        bool ccpa;
        bool given;
    };
    // The rule is given = not GDPR, or CCPA. Of the four combinations only GDPR without CCPA
    // withholds the consent; with both set, CCPA wins.
    for (const Case c : {Case{true, true, true}, Case{false, false, true}, Case{true, false, false},
                         Case{false, true, true}}) {
        // Clears the consent recorded by the previous case; otherwise the third case, which
        // expects none, would see the second one's.
        IdentityEnvelopeSdk::Reset();
        Consent().IsGdprRegion = c.gdpr;
        Consent().IsCcpaRegion = c.ccpa;
        // There is no handler yet in the first case.
        if (handler) Engine::Object::DestroyImmediate(handler->GetGameObject());
        Start();
        RunChain();
        EXPECT_EQ(IdentityEnvelopeSdk::Calls().noLegislationConsent.has_value(), c.given)
            << "gdpr " << c.gdpr << " ccpa " << c.ccpa;
    }
}

// Each case breaks a different step of the chain, and each must end the same way: no envelope kept
// and no ad SDK called.
TEST_F(LiveRampTest, ABlankEnvelopeOrAFailedStepChangesNothing) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    struct Case {
        const char* name;
        std::function<void()> script;
    };
    const Case cases[] = {
        {"an envelope of spaces", [] { IdentityEnvelopeSdk::CurrentScript().envelope = "   "; }},
        {"the SDK does not start", [] { IdentityEnvelopeSdk::CurrentScript().initFails = true; }},
        {"the envelope fails", [] { IdentityEnvelopeSdk::CurrentScript().envelopeFails = true; }},
        {"the hashed e-mail fails",
         [this] { server.AddFault("/rampid/emailHash", Sandbox::Fault::Status(500)); }},
        {"the status fails", [this] { server.AddFault("/rampid/status", Sandbox::Fault::Status(500)); }},
    };
    for (const auto& c : cases) {
        // The resets come before the case's script, because the script sets up the same SDK that
        // is being reset.
        IdentityEnvelopeSdk::Reset();
        AdIdentitySdks::Reset();
        c.script();
        if (handler) Engine::Object::DestroyImmediate(handler->GetGameObject());
        Start();
        RunChain();
        EXPECT_EQ(handler->Envelope, "") << c.name;
        // An empty call list is stricter than checking the values, since it also rules out handing
        // over a blank envelope.
        EXPECT_TRUE(AdIdentitySdks::Current().calls.empty()) << c.name;
    }
}

} // namespace
