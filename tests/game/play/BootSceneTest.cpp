// The program's boot scene with the SDK booted from the shipped data: nothing of the game loads
// until the SDK is ready, offline or against a sandbox.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/DeviceProfile.h"
#include "Externals/Ping.h"
#include "PlayTesting.h"
#include "Sandbox/SandboxServer.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/InternetDetector.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanel.h"
#include "flow/config/MyBuildSettings.h"
#include "kit/app/FelsorApp.h"
#include "kit/booster/TessoMeta.h"
#include "kit/variables/Variables.h"
#include "play/SdkLinks.h"
#include "scenes/GameScenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Infrastructure::GameScenes;

class BootSceneTest : public PlayTesting::OwnDataTest {
protected:
    BootSceneTest() : OwnDataTest("boot_scene", "data") {}

    // The SDK from the shipped data, then the boot scene, built at the end of the next frame.
    void Boot() {
        ASSERT_NE(Gameplay::CreateSdk(), nullptr);
        GameScenes::Install();
        // The boot's lines below are info lines, which the program's --verbose keeps.
        Tindalwick::Scripts::Settings::MyBuildSettings::LogFilter = Engine::LogLevel::Info;
        Engine::SceneManager::SceneLoaded() += [this](Engine::Scene scene, Engine::LoadSceneMode) {
            loaded.push_back(scene.GetName());
            Engine::Debug::Log("[BootSceneTest] loaded " + scene.GetName());
        };
        Engine::SceneManager::LoadScene(GameScenes::Loading);
        Frame();
    }
    // Each frame gives loopback sockets a moment of real time.
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        app->Step(kFrame);
    }
    bool FramesUntil(const std::function<bool()>& done, int max) {
        for (int i = 0; i < max && !done(); ++i)
            Frame();
        return done();
    }
    static std::string TopPanel() {
        auto* manager = Engine::GameObject::FindObjectOfType<TessorinSDK::UIManager>();
        auto* top = manager ? manager->GetTopOpenedPanel() : nullptr;
        return top && top->GetGameObject()->ActiveInHierarchy() ? top->GetGameObject()->GetName() : "";
    }
    bool Loaded(const std::string& scene) const {
        return std::find(loaded.begin(), loaded.end(), scene) != loaded.end();
    }
    // The index of the first log line holding `fragment`, or -1.
    int LineOf(const std::string& fragment) const {
        const auto entries = log.Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].message.find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    Engine::LogCapture log;
    std::vector<std::string> loaded;
};

TEST_F(BootSceneTest, OfflineNothingOfTheGameLoadsBehindTheRetryPanel) {
    TessorinSDK::InternetDetector::SetHttpProbeUrls({"http://127.0.0.1:9/generate_204"});
    Externals::Ping::SetScript({false, 0.05f, 20});
    Boot();
    ASSERT_TRUE(FramesUntil([] { return TopPanel() == "PanelNoInternet"; }, 3000));
    for (int i = 0; i < 60 * 20; ++i)
        Frame();
    EXPECT_EQ(TopPanel(), "PanelNoInternet");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Loading"})) << "the boot scene alone";
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().GetName(), "Loading");
    EXPECT_NE(LineOf("No internet connection, showing message"), -1);

    // Back online, the panel closes and start-up goes on to the skin's scene.
    Externals::Ping::SetScript({true, 0.05f, 20});
    ASSERT_TRUE(FramesUntil([this] { return Loaded("Menu"); }, 60 * 30));
    EXPECT_LT(LineOf("All services and meta components initialized successfully!"),
              LineOf("[BootSceneTest] loaded Preloader"));
}

// The status reply's game variable wins over the hosted value and the copy stored by an earlier
// run, and the skin's scene loads only after the SDK has reported itself ready.
TEST_F(BootSceneTest, AgainstTheSandboxTheSkinsSceneLoadsAfterTheSdkWithTheStatusGameVariablesBound) {
    Sandbox::SandboxServer sandbox;
    Sandbox::StatusProfile status = sandbox.State().DefaultStatus();
    status.gameVariablesJson = R"({"boot_bonus": 9})";
    sandbox.State().SetDefaultStatus(status);
    sandbox.Start();
    const std::string url = sandbox.BaseUrl();
    std::ofstream(dir / "device_profile.json")
        << R"({"internet": {"httpProbeUrls": [")" << url << R"(/echo"], "pingAnswers": true},
"remoteConfig": {"boot_bonus": 4, "APIService": {"apiBaseUrl": ")"
        << url << R"(", "consentRegionUrl": ")" << url
        << R"(/plarnest/location/attributes", "eventsEndpointUrl": ")" << url << R"(/platform/events"}}})";
    ASSERT_TRUE(Externals::DeviceProfile::Load(dir / "device_profile.json"));
    Engine::PlayerPrefs::SetInt("Gamec_boot_bonus", 2);

    Boot();
    auto* felsorApp = Engine::GameObject::FindObjectOfType<FelsorSDK::App::FelsorApp>();
    ASSERT_NE(felsorApp, nullptr);
    ASSERT_NE(felsorApp->RemoteGameConfig(), nullptr);
    auto bonus = Engine::ScriptableObject::CreateInstance<FelsorSDK::Variables::IntVariable>();
    felsorApp->RemoteGameConfig()->intVariables = {{}};
    felsorApp->RemoteGameConfig()->intVariables[0].name = "boot_bonus";
    felsorApp->RemoteGameConfig()->intVariables[0].variable = bonus;

    ASSERT_TRUE(FramesUntil([this] { return Loaded("Menu"); }, 3000));
    const int ready = LineOf("All services and meta components initialized successfully!");
    ASSERT_NE(ready, -1);
    EXPECT_LT(ready, LineOf("[BootSceneTest] loaded Preloader"));
    EXPECT_EQ(loaded, (std::vector<std::string>{"Loading", "Preloader", "Menu"}));
    EXPECT_FALSE(sandbox.RequestsTo("/android/status/v2").empty());
    EXPECT_EQ(bonus->Value(), 9);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Gamec_boot_bonus", 0), 9);
    sandbox.Stop();
}

} // namespace

// Start-up makes the kit booster's host once the remote values are bound; switched on by the
// status reply, it takes its configuration from the sandbox and vetoes ads through the ad manager.
TEST_F(BootSceneTest, WithTheSwitchOnTheKitBoosterConfiguresFromTheSandboxAfterStartUp) {
    using FelsorSDK::TessoMeta::TessoMeta;
    Sandbox::SandboxServer sandbox;
    Sandbox::StatusProfile status = sandbox.State().DefaultStatus();
    status.gameVariablesJson = R"({"coin_booster_enabled": true})";
    sandbox.State().SetDefaultStatus(status);
    sandbox.Start();
    const std::string url = sandbox.BaseUrl();
    std::ofstream(dir / "device_profile.json")
        << R"({"internet": {"httpProbeUrls": [")" << url << R"(/echo"], "pingAnswers": true},
"remoteConfig": {"APIService": {"apiBaseUrl": ")"
        << url << R"(", "consentRegionUrl": ")" << url
        << R"(/plarnest/location/attributes", "eventsEndpointUrl": ")" << url << R"(/platform/events"}}})";
    ASSERT_TRUE(Externals::DeviceProfile::Load(dir / "device_profile.json"));

    Boot();
    ASSERT_TRUE(FramesUntil([] { return TessoMeta::instance() != nullptr; }, 3000));
    EXPECT_NE(LineOf("All services and meta components initialized successfully!"), -1)
        << "made after the SDK is ready";
    ASSERT_TRUE(TessoMeta::KitEnabled());
    auto* handler = TessoMeta::instance()->GetCoinBoosterHandler();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return handler->IsReady(); }, 3000));
    EXPECT_TRUE(handler->IsOn()) << "the sandbox's default \"30,600\"";
    EXPECT_EQ(handler->BoosterDuration, 600);
    EXPECT_EQ(sandbox.RequestsTo("/android/coins-booster-configuration").size(), 1u);
    EXPECT_NE(Engine::GameObject::FindObjectOfType<FelsorSDK::TessoMeta::TessoMetaContainer>(true), nullptr);
    sandbox.Stop();
}
