#pragma once

// Shared by the platform suites: an Application per test, a sandbox on a free loopback port
// and a component to run request routines on.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Sandbox/SandboxServer.h"
#include "api/transport/HttpTransport.h"

namespace PlatformTesting {

class Runner : public Engine::Behaviour {};

class SandboxTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    SandboxTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        server.Start();
        runner = Engine::GameObject::Create("client")->AddComponent<Runner>();
    }
    ~SandboxTest() override {
        app.reset();
        server.Stop();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Frames of 0.02 s until `done` holds (bounded). Before each frame the transfers in flight
    // are let finish in real time, so a reply lands in the frame its request was sent in and
    // spacing in game time is exact. Notes the game time at which each request reached the sandbox.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            SettleTransfers();
            if (done()) return true;
            app->Step(kFrame);
        }
        SettleTransfers();
        return done();
    }

    void SettleTransfers() {
        auto& transport = TessorinApi::HttpTransport::Current();
        for (int i = 0; i < 5000 && transport.ActiveCount() > 0; ++i) {
            transport.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (size_t n = server.RequestCount(); arrivals.size() < n;)
            arrivals.push_back(Engine::Time::GameTime());
    }

    Sandbox::SandboxServer server;
    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
    Runner* runner = nullptr;
    std::vector<float> arrivals; // game time at which each request reached the sandbox
};

} // namespace PlatformTesting
