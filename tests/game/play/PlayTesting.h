#pragma once

// Shared by the play suites: an Application on the game's data or on level files a test
// writes, with the board's shapes installed, and a level opened as the program opens it; and the
// SDK's start-up pointed at a sandbox.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/Renderer.h"
#include "Externals/DeviceProfile.h"
#include "Externals/Ping.h"
#include "FlowPlay.h"
#include "Sandbox/SandboxServer.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/InternetDetector.h"
#include "play/SpriteShapes.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/Level.h"

namespace PlayTesting {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh folder of the running test's own, named after `prefix`, the process and the test.
inline std::filesystem::path FreshTestDir(const std::string& prefix) {
    const auto dir = std::filesystem::path(testing::TempDir()) /
                     (prefix + "_" + std::to_string(::getpid()) + "_" +
                      std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A started Application whose data folder is `data` inside a fresh folder of the test's own (see
// FreshTestDir), quiet on stderr; the folder goes with the test.
class OwnDataTest : public ::testing::Test {
protected:
    explicit OwnDataTest(const std::string& prefix, const std::filesystem::path& data = {})
        : dir(FreshTestDir(prefix)) {
        Engine::Debug::SetStderrEnabled(false);
        Engine::ApplicationOptions options;
        options.dataDir = data.empty() ? dir : dir / data;
        std::filesystem::create_directories(options.dataDir);
        app = std::make_unique<Engine::Application>(options);
        app->Start();
    }
    ~OwnDataTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine::Application> app;
};

class PlayTest : public ::testing::Test {
protected:
    PlayTest() { Restart(); }
    ~PlayTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }

    // The game's data, or (own data) a folder of the test's level files.
    void Restart(bool ownData = false) {
        app.reset();
        Engine::Debug::SetStderrEnabled(false);
        logs.Clear();
        Engine::ApplicationOptions options;
        if (ownData) {
            options.resourcesDir = DataDir();
        }
        app = std::make_unique<Engine::Application>(options);
        app->Start();
        Engine::Screen::SetSize(540, 960);
        Gameplay::SpriteShapes::Install();
    }

    const std::filesystem::path& DataDir() {
        if (dataDir.empty()) {
            dataDir = FreshTestDir("play");
            std::filesystem::create_directories(dataDir / "levels");
        }
        return dataDir;
    }
    void WriteLevel(const std::string& id, const std::string& json) {
        std::ofstream(DataDir() / "levels" / (id + ".json")) << json;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }
    // From the boot scene through the menu into the level `id` (played alone), started by the
    // tap to play; null when it did not come.
    Gameplay::Level* OpenLevel(const std::string& id) {
        FlowPlay::Boot(id);
        return FlowPlay::PlayFromMenu([this] { Step(); });
    }

    Engine::Color32 PixelAt(const Engine::Bitmap& frame, Engine::Vector2 world) const {
        const Engine::Vector3 s = Engine::Camera::Main()->WorldToScreenPoint(Engine::Vector3(world));
        return frame.GetPixelAtScreen(s.x, s.y);
    }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
    std::filesystem::path dataDir;
};

// The SDK as the program boots it, against a sandbox of the test's own: the device profile
// (named after `name`) points the game API, the consent lookup and the public storage at it, the
// ping answers and the HTTP probe goes nowhere.
class SdkPlayTest : public PlayTest {
protected:
    explicit SdkPlayTest(const std::string& name) {
        TessorinSDK::InternetDetector::SetHttpProbeUrls({"http://127.0.0.1:9/generate_204"});
        sandbox.Start();
        const std::string url = sandbox.BaseUrl();
        profile = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".json");
        std::ofstream(profile) << R"({"publicStorage":{"host":")" << url.substr(url.find("://") + 3)
                               << R"("},"remoteConfig":{"APIService":{"apiBaseUrl":")" << url
                               << R"(","consentRegionUrl":")" << url
                               << R"(/plarnest/location/attributes"}}})";
        Externals::DeviceProfile::Load(profile);
        Externals::Ping::Script ping;
        ping.answers = true;
        Externals::Ping::SetScript(ping);
    }
    ~SdkPlayTest() override {
        Externals::DeviceProfile::Clear();
        std::filesystem::remove(profile);
    }
    // Frames a millisecond apart, as the SDK's probes and the sandbox take real time, until `done`.
    bool StepInRealTimeUntil(const std::function<bool()>& done, int frames = 6000) {
        for (int i = 0; i < frames && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        return done();
    }
    // The ad service's delivery once the service object stands; null before.
    static TessorinSDK::AdNetworksManager* Delivery() {
        auto* ads = TessorinSDK::TessorinMeta::GetServiceStatic<TessorinSDK::AdService>();
        auto* object = ads ? ads->serviceObject.Get() : nullptr;
        return object ? object->GetComponent<TessorinSDK::AdNetworksManager>() : nullptr;
    }

    Sandbox::SandboxServer sandbox;
    std::filesystem::path profile;
};

} // namespace PlayTesting
