#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/Ping.h"
#include "core/hosted/FacebookInit.h"
#include "core/hosted/FirebaseInstallations.h"
#include "core/hosted/FirebaseMessaging.h"
#include "ads/AdService.h"
#include "ads/AppOpenAds.h"
#include "api/APIService.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/InternetDetector.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanel.h"
#include "core/vibration/SFXEvent.h"
#include "core/vibration/VibrationEvent.h"
#include "meta/FraudDetector.h"
#include "meta/MetaPanels.h"
#include "meta/MetaService.h"
#include "play/SdkLinks.h"
#include "puzzle/level/PlatformServices.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The SDK booted from the shipped data, with the probes kept on this machine:
// every HTTPS probe goes to a closed loopback port, so the pings decide.
class SdkBootTest : public ::testing::Test {
protected:
    SdkBootTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        TessorinSDK::InternetDetector::SetHttpProbeUrls({"http://127.0.0.1:9/generate_204"});
    }
    ~SdkBootTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void Ping(bool answers) {
        Externals::Ping::Script script;
        script.answers = answers;
        Externals::Ping::SetScript(script);
    }
    TessorinSDK::TessorinMeta* Boot() { return Gameplay::BootSdk(); }
    // Each frame gives the probes' sockets a moment of real time, so a loaded machine
    // cannot run the frames out before a refused connection is even reported.
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        app->Step(kFrame);
    }
    bool FramesUntil(const std::function<bool()>& done, int max) {
        for (int i = 0; i < max && !done(); ++i)
            Frame();
        return done();
    }
    std::string TopPanel() {
        auto* manager = Engine::GameObject::FindObjectOfType<TessorinSDK::UIManager>();
        auto* top = manager ? manager->GetTopOpenedPanel() : nullptr;
        return top && top->GetGameObject()->ActiveInHierarchy() ? top->GetGameObject()->GetName() : "";
    }

    std::unique_ptr<Engine::Application> app;
};

TEST_F(SdkBootTest, ShippedDataBootsToReady) {
    Ping(true);
    auto* root = Boot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->_services.size(), 4u);
    EXPECT_EQ(root->_metaComponents.size(), 14u);
    EXPECT_TRUE(FramesUntil([] { return TessorinSDK::TessorinMeta::IsInitialized(); }, 3000));
    // The hosted services start with the SDK: the social SDK activated, the id and token fetched.
    auto* social = root->GetMetaComponent<TessorinSDK::FacebookInit>();
    auto* installations = root->GetMetaComponent<TessorinSDK::FirebaseInstallations>();
    auto* messaging = root->GetMetaComponent<TessorinSDK::FirebaseMessaging>();
    ASSERT_TRUE(social && social->GetHandler() && installations && installations->GetHandler() && messaging &&
                messaging->GetHandler());
    EXPECT_TRUE(FramesUntil([&] { return !installations->GetHandler()->GetInstallationId().empty(); }, 10));
    EXPECT_TRUE(social->GetHandler()->IsFacebookActivated());
    // The shipped bounds of the social SDK's two waits, which the boot waits on.
    EXPECT_EQ(social->userServiceWaitSeconds, 30.0f);
    EXPECT_EQ(social->sdkInitWaitSeconds, 10.0f);
    EXPECT_TRUE(social->GetHandler()->IsInitialized());
    EXPECT_TRUE(installations->GetHandler()->IsRefreshRunning());
    EXPECT_FALSE(messaging->GetHandler()->GetToken().empty());
    // The feedback components run, and the coin service's pulses go through the one listed.
    auto* vibration = root->GetMetaComponent<TessorinSDK::VibrationEvent>();
    ASSERT_NE(vibration, nullptr);
    EXPECT_NE(vibration->GetHandler(), nullptr);
    EXPECT_EQ(Engine::Assets::Load<TessorinSDK::VibrationEvent>("sdk/components/VibrationEvent").get(),
              vibration);
    auto* sounds = root->GetMetaComponent<TessorinSDK::SFXEvent>();
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(sounds->GetHandler(), nullptr);
    ASSERT_NE(sounds->GetHandler()->_sfxConfig, nullptr);
    EXPECT_NE(sounds->GetHandler()->_sfxConfig->GetSFXConfigItem(TessorinSDK::SFXType::Notification),
              nullptr);
    // The top coin bar's shipped height is the bar's own, so the layouts that keep clear of it do.
    auto* meta = root->GetService<TessorinSDK::MetaService>(false);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->Settings()->topUIHeight, TessorinSDK::kTopBarHeight);
    // The detector's handler is made from its template and opens its check through the panel commands.
    auto* fraud = root->GetMetaComponent<TessorinSDK::FraudDetector>();
    ASSERT_NE(fraud, nullptr);
    ASSERT_NE(fraud->GetHandler(), nullptr);
    EXPECT_TRUE(fraud->GetHandler()->IsInitialized());
    EXPECT_NE(fraud->GetHandler()->_uiEvents, nullptr);
    // The app-open handler's template wires the services it reads, the same ones the root holds.
    auto* appOpen = root->GetMetaComponent<TessorinSDK::AppOpenAds>();
    ASSERT_NE(appOpen, nullptr);
    ASSERT_NE(appOpen->GetHandler(), nullptr);
    EXPECT_EQ(appOpen->GetHandler()->_adService.get(), root->GetService<TessorinSDK::AdService>(false));
    EXPECT_EQ(appOpen->GetHandler()->_apiService.get(), root->GetService<TessorinSDK::APIService>(false));
    EXPECT_EQ(appOpen->GetHandler()->_fraudDetector.get(), fraud);
    EXPECT_FALSE(appOpen->IsWaitingColdStart()) << "switched off in the shipped data";
    // Every shipped component got its handler made from its template.
    for (const auto& component : root->_metaComponents)
        EXPECT_NE(component->handler.Get(), nullptr) << component->componentName;
    EXPECT_EQ(TopPanel(), "PanelWidget(Clone)") << "only the floating coin widget opens";
    EXPECT_NE(Gameplay::PlatformServices::Fraud(), nullptr);
    EXPECT_FALSE(Gameplay::PlatformServices::Fraud()->IsFraudBlocked());
}

TEST_F(SdkBootTest, OfflineBootHoldsBehindTheRetryPanelUntilAProbePasses) {
    Ping(false);
    Boot();
    EXPECT_TRUE(FramesUntil([&] { return TopPanel() == "PanelNoInternet"; }, 3000));
    // Several of the panel's probes later the start-up still holds.
    for (int i = 0; i < 60 * 20; ++i)
        Frame();
    EXPECT_EQ(TopPanel(), "PanelNoInternet");
    EXPECT_FALSE(TessorinSDK::TessorinMeta::IsCoreServicesInitialized());

    // Back online: the panel's next probe (every 5 s) closes it, and start-up goes on.
    Ping(true);
    EXPECT_TRUE(FramesUntil([&] { return TopPanel().empty(); }, 60 * 8));
    EXPECT_TRUE(FramesUntil([] { return TessorinSDK::TessorinMeta::IsInitialized(); }, 3000));
}

} // namespace
