// The kit's coin booster against the sandbox, through the real client and event tracker: the
// configuration it serves (or its 404) and the start and end events with their session id.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "KitAppTesting.h"
#include "ads/AdNetworksManager.h"
#include "kit/app/FelsorApp.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "kit/booster/TessoMeta.h"
#include "kit/booster/TessoMetaTemplates.h"
#include "kit/remoteconfig/RemoteGameConfig.h"
#include "platform/EventsTesting.h"

namespace {

using FelsorSDK::TessoMeta::CoinBoosterHandler;
using GameEvent = EventsTesting::GameEvent;

// Runs a real booster handler against the sandbox server: only the clock is replaced, so
// configuration requests and session events take the handler's default route. A test first calls
// StartUpAndWaitForStatus, sets or clears the served configuration, then calls Configured. Events
// are read back through BoosterEvents, and boost time moves only when a test changes now.
class CoinBoosterSandboxTest : public EventsTesting::EventsTest {
protected:
    CoinBoosterSandboxTest() {
        CoinBoosterHandler::Links links;
        links.clock = [this] { return now; };
        handler = std::make_unique<CoinBoosterHandler>(std::move(links));
    }
    // The handler's clock reads now through this, so the handler goes first, whatever the order of
    // the members.
    ~CoinBoosterSandboxTest() override { handler.reset(); }

    // Set up from the SDK root, as the kit starts it, until the answer is in.
    void Configured() {
        handler->Setup();
        // Setup returns before the answer is in. A 404 also makes the handler ready, so this wait
        // ends with or without a configuration. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(StepUntil([&] { return handler->IsReady(); }));
    }
    std::vector<GameEvent> BoosterEvents() {
        std::vector<GameEvent> out;
        // Keeps the order of GameEvents and returns copies, so a waiting predicate has to call
        // this again on each step.
        for (const auto& event : GameEvents())
            if (event.payload_case() == GameEvent::kCoinsBoosterSessionStart ||
                event.payload_case() == GameEvent::kCoinsBoosterSessionFinish)
                out.push_back(event);
        return out;
    }

    float now = 1000.0f;
    std::unique_ptr<CoinBoosterHandler> handler;
};

TEST_F(CoinBoosterSandboxTest, TheServedParametersOrTheirAbsenceDecideIsOn) {
    StartUpAndWaitForStatus();
    struct Case {
        std::optional<std::string> parameters; // none: nothing set, the sandbox answers 404
        bool on;
    };
    // Spaces around the numbers are accepted, while text that is not a pair of numbers leaves the
    // booster off, as a 404 does.
    const std::vector<Case> cases = {
        {"30,600", true}, {"abc", false}, {" 7 , 20 ", true}, {std::nullopt, false}};
    for (const Case& c : cases) {
        const std::string name = c.parameters ? *c.parameters : "404";
        // The server keeps its configuration from one case to the next, so the 404 case has to
        // clear what the case before it set.
        if (c.parameters)
            server.Identity().SetMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath,
                                                   {"booster-1", *c.parameters});
        else
            server.Identity().ClearMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath);
        // A new handler per case, so readiness and parameters from the last answer cannot satisfy
        // the next wait.
        handler = std::make_unique<CoinBoosterHandler>();
        Configured();
        EXPECT_EQ(handler->IsOn(), c.on) << name;
        // Accepted parameters come back exactly as served, spaces included; a refused string is
        // not kept, so "abc" reads back as empty.
        EXPECT_EQ(handler->Parameters(), c.on ? *c.parameters : "") << name;
    }
    // One request per case: neither the 404 nor the malformed answer led to a second one.
    EXPECT_EQ(server.RequestsTo("/android/coins-booster-configuration").size(), cases.size());
}

TEST_F(CoinBoosterSandboxTest, OneStartAndOneEndWithTheSameIdThenTheConfigurationIsFetchedAgain) {
    StartUpAndWaitForStatus();
    ASSERT_NE(Tracker(), nullptr);
    server.Identity().SetMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath, {"booster-1", "30,20"});
    Configured();
    ASSERT_TRUE(handler->IsOn());
    handler->AddBoosterData();
    // Starting the boost stores its id in the preferences at once, before any step is run.
    const std::string id = Engine::PlayerPrefs::GetString("CoinBooster_SessionId");
    EXPECT_EQ(id, handler->SessionId());
    // The start event arrives over later steps. Waiting for exactly one event here lets the count
    // of two below stand for the end event.
    ASSERT_TRUE(StepUntil([&] { return BoosterEvents().size() == 1; }));

    // The clock goes from 1000 to 1020, exactly the 20 s of "30,20", so the boost counts as
    // expired at its very end and not only after it.
    now += 20.0f;
    ASSERT_TRUE(handler->CoinBoosterDataValue()->IsExpired(now));
    // What the host does on expiry.
    handler->ResetBoosterData();
    handler->Setup();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("CoinBooster_SessionId"));
    // The end event and the second configuration answer arrive independently, so the wait covers
    // both.
    ASSERT_TRUE(StepUntil([&] { return BoosterEvents().size() == 2 && handler->IsReady(); }));
    EXPECT_TRUE(handler->IsOn()) << "configured again after the boost";
    EXPECT_EQ(server.RequestsTo("/android/coins-booster-configuration").size(), 2u);

    std::string started, finished;
    int64_t length = 0;
    // Events are told apart by payload, so the ids are compared without relying on arrival order.
    for (const auto& event : BoosterEvents()) {
        if (event.payload_case() == GameEvent::kCoinsBoosterSessionFinish) {
            finished = event.coins_booster_session_finish().session_id();
        } else {
            started = event.coins_booster_session_start().session_id();
            const auto& start = event.coins_booster_session_start();
            length = start.expires_at().seconds() - start.started_at().seconds();
        }
    }
    EXPECT_EQ(started, id);
    EXPECT_EQ(finished, id);
    EXPECT_EQ(length, 20);
    // 32 hexadecimal digits and 4 hyphens make 36 characters.
    EXPECT_EQ(id.size(), 36u) << "a GUID in its hyphenated form";
}

// The host on the SDK's own client and status: the served configuration decides the booster, and
// the flow registers its vetoes either way.
TEST_F(CoinBoosterSandboxTest, TheHostsFlowFetchesFromTheSandboxAndRegistersTheVetoes) {
    using FelsorSDK::TessoMeta::TessoMeta;
    StartUpAndWaitForStatus();
    FelsorSDK::TessoMeta::RegisterTessoMetaTemplates();
    auto remote = Engine::ScriptableObject::CreateInstance<FelsorSDK::RemoteConfig::RemoteGameConfig>();
    TessorinSDK::GameVariables overrides;
    overrides.Set("coin_booster_enabled", true);
    remote->Init(overrides);
    // The links below set no remote configuration, so the enabling value has to reach the host
    // through this app.
    KitAppTesting::SleepingAppWith(remote);

    struct Case {
        std::optional<std::string> parameters; // none: nothing set, the sandbox answers 404
        bool on;
    };
    const std::vector<Case> cases = {{"30,600", true}, {std::nullopt, false}};
    for (const Case& c : cases) {
        const std::string name = c.parameters ? *c.parameters : "404";
        if (c.parameters)
            server.Identity().SetMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath,
                                                   {"booster-1", *c.parameters});
        else
            server.Identity().ClearMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath);
        // A new manager per case starts with no vetoes, so the counts below belong to this host
        // alone.
        auto manager = std::make_shared<TessorinSDK::AdNetworksManager>();
        TessoMeta::Links links;
        // This stage starts the services without the root's own start-up.
        links.sdkInitialized = [] { return true; };
        links.adNetworksManager = [&] { return manager.get(); };
        TessoMeta::SetLinks(std::move(links));
        FelsorSDK::TessoMeta::SingletonMonoless<TessoMeta>::InitializeService();
        TessoMeta* host = TessoMeta::instance();
        ASSERT_TRUE(host->IsEnabled()) << name;
        // The vetoes are registered after the configuration answer, which is why the handler is
        // expected to be ready as soon as this wait ends.
        ASSERT_TRUE(StepUntil([&] { return manager->TypedAllowCheckerCount() > 0; })) << name;
        EXPECT_EQ(manager->EarlyConditionCount(), 1u) << name;
        EXPECT_TRUE(host->GetCoinBoosterHandler()->IsReady()) << name;
        EXPECT_EQ(host->GetCoinBoosterHandler()->IsOn(), c.on) << name;
        // Setting the flag by hand stands for an open offer: the veto reads the flag, so no window
        // is needed.
        FelsorSDK::TessoMeta::CoinBoosterPopup::IsActive = true;
        EXPECT_FALSE(manager->IsAdsAllowed(TessorinSDK::AdType::Interstitial)) << name;
        FelsorSDK::TessoMeta::CoinBoosterPopup::IsActive = false;
        EXPECT_TRUE(manager->IsAdsAllowed(TessorinSDK::AdType::Interstitial)) << name;
        // Dispose takes the checker back out of the manager, which lives only until the end of
        // this pass.
        host->Dispose();
        EXPECT_EQ(manager->TypedAllowCheckerCount(), 0u) << name;
    }
    EXPECT_EQ(server.RequestsTo("/android/coins-booster-configuration").size(), cases.size());
}

} // namespace
