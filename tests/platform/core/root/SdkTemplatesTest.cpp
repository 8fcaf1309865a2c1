// The SDK's own templates (the services' objects and the meta components' handlers) are not
// live: built, they hear no SDK or engine event and start no thread; only their copies do.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/HostedServiceSdks.h"
#include "Externals/MediationSdk.h"
#include "ads/AdService.h"
#include "api/APIService.h"
#include "core/analytics/Analytics.h"
#include "core/root/SdkBoot.h"
#include "core/ui/UIGameEvent.h"
#include "kit/core/EngineBehaviourEvents.h"
#include "meta/RewardBonus.h"

namespace {

using Externals::MediationSdk;

// How many handlers every outside event that a component could hear has, and the process's threads.
std::vector<size_t> Listeners() {
    // The order of the entries is fixed, so two results can be compared index by index. The full
    // list has 38 entries: 2 x 8 for full-screen ads, 2 x 6 for banners, 3 for SDK start and push
    // messages, 6 engine events and 1 thread count. An event left out here could gain a handler
    // without the test noticing.
    std::vector<size_t> counts;
    for (auto* events : {&MediationSdk::Interstitial(), &MediationSdk::Rewarded()})
        for (size_t n : {events->OnAdLoadedEvent.Count(), events->OnAdLoadFailedEvent.Count(),
                         events->OnAdDisplayFailedEvent.Count(), events->OnAdDisplayedEvent.Count(),
                         events->OnAdClickedEvent.Count(), events->OnAdHiddenEvent.Count(),
                         events->OnAdRevenuePaidEvent.Count(), events->OnAdReceivedRewardEvent.Count()})
            counts.push_back(n);
    for (auto* events : {&MediationSdk::Banner(), &MediationSdk::MRec()})
        for (size_t n : {events->OnAdLoadedEvent.Count(), events->OnAdLoadFailedEvent.Count(),
                         events->OnAdClickedEvent.Count(), events->OnAdRevenuePaidEvent.Count(),
                         events->OnAdExpandedEvent.Count(), events->OnAdCollapsedEvent.Count()})
            counts.push_back(n);
    counts.push_back(MediationSdk::OnSdkInitializedEvent().Count());
    counts.push_back(Externals::PushMessaging::TokenHandlers());
    counts.push_back(Externals::PushMessaging::MessageHandlers());
    using Relay = FelsorSDK::TessoMeta::EngineBehaviourEvents;
    for (size_t n : {Relay::OnStartEvent.Count(), Relay::OnUpdateEvent.Count(),
                     Relay::OnFixedUpdateEvent.Count(), Relay::OnApplicationFocusEvent.Count(),
                     Relay::OnApplicationPauseEvent.Count(), Relay::OnApplicationQuitEvent.Count()})
        counts.push_back(n);
    // Linux keeps one directory per thread of the process under this path, so the number of
    // entries is the number of threads. Counting uses the iterator up, which is why each call
    // opens a new one.
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    counts.push_back(static_cast<size_t>(std::distance(begin(tasks), end(tasks))));
    return counts;
}

// Each test gets its own started application with the SDK's types registered. The tests look
// templates and assets up by name, so both steps have to come before the test body.
class SdkTemplatesTest : public ::testing::Test {
protected:
    SdkTemplatesTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        TessorinSDK::RegisterSdkTypes();
    }
    ~SdkTemplatesTest() override {
        // The application goes first, while stderr is still off, so that lines logged during its
        // teardown stay quiet too. The switch is global and must be turned on again for the tests
        // that follow.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    std::unique_ptr<Engine::Application> app;
};

TEST_F(SdkTemplatesTest, BuiltTemplatesHearNothingAndStartNoThread) {
    const std::vector<size_t> before = Listeners();
    // Moves along with the loop: each template is compared with the state just before it, so one
    // that subscribes to something fails under its own name and does not fail all those after it.
    std::vector<size_t> last = before;
    for (const char* name :
         {"AdServiceObject", "MetaServiceObject", "APIServiceObject", "UserServiceObject",
          "FraudDetectorHandler", "GyroHeartbeatHandler", "RewardBonusHandler", "ScoreStatSenderHandler",
          "RateUsHandler", "AudioAdsHandler", "FacebookInitHandler", "FirebaseInstallationsHandler",
          "FirebaseMessagingHandler"}) {
        ASSERT_NE(Engine::Templates::Get(name), nullptr) << name;
        const std::vector<size_t> now = Listeners();
        EXPECT_EQ(now, last) << name << " acts as a template";
        last = now;
    }
    // The copy of the ad service's object counts the mediation SDK's ad events: it is live.
    ASSERT_NE(Engine::Templates::Instantiate("AdServiceObject"), nullptr);
    // One differing entry is enough here, be it a handler count or the thread count. This also
    // shows that the snapshot can see a live object, without which the equal results above would
    // prove little.
    EXPECT_NE(Listeners(), before);
}

} // namespace

namespace {

// The bonus opens its popups on the channel the SDK's panels hear, and reaches the ads, the
// analytics and the platform's offers.
TEST_F(SdkTemplatesTest, TheBonusHandlersTemplateWiresTheSdkAssets) {
    Engine::GameObject* root = Engine::Templates::Get("RewardBonusHandler");
    ASSERT_NE(root, nullptr);
    auto* handler = root->GetComponent<TessorinSDK::RewardBonusHandler>();
    ASSERT_NE(handler, nullptr);
    // These compare pointers: the field must hold the very asset that a load by path returns, not
    // an equal copy.
    EXPECT_EQ(handler->_UIEvent, Engine::Assets::Load<TessorinSDK::UIGameEvent>("sdk/UIGameEvent"));
    EXPECT_EQ(handler->_adService, Engine::Assets::Load<TessorinSDK::AdService>("sdk/services/AdService"));
    EXPECT_EQ(handler->_apiService, Engine::Assets::Load<TessorinSDK::APIService>("sdk/services/APIService"));
    EXPECT_EQ(handler->_analytics, Engine::Assets::Load<TessorinSDK::Analytics>("sdk/Analytics"));
    EXPECT_EQ(handler->_RewardBonus,
              Engine::Assets::Load<TessorinSDK::RewardBonus>("sdk/components/RewardBonus"));
    // Two nulls would pass the comparisons above, so these fields are also checked to be set.
    EXPECT_NE(handler->_UIEvent, nullptr);
    EXPECT_NE(handler->_analytics, nullptr);
    EXPECT_NE(handler->_RewardBonus, nullptr);
}

} // namespace
