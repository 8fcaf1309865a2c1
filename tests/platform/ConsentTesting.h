/*
 * Lets a test start the consent controller when it chooses and then observe it from outside. Start
 * installs the scripted consent answers before it calls Init, and Frames moves the Application on
 * so that the answers can arrive. What the controller did is read from the two event counters, the
 * counted region checks and the captured log lines.
 */
#pragma once

// Shared by the consent controller's suites: an Application per test, a controller with
// settings, an API service that only counts its consent-region requests, and known consents.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/ConsentManager.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"

namespace ConsentTesting {

using Consent = Externals::ConsentServiceConsent;

// Adds nothing to Behaviour; it exists because Init needs a component on a live GameObject.
class Runner : public Engine::Behaviour {};

// Keeps the Behaviour it was last called with, so a test can check which one the controller passed
// on. The base method is not called.
class CountingApiService : public TessorinSDK::APIService {
public:
    int consentRegionCalls = 0;
    Engine::Behaviour* runner = nullptr;
    void CheckConsentRegion(Engine::Behaviour* r) override {
        ++consentRegionCalls;
        runner = r;
    }
};

// Each granted and denied pair differs only in the second field, so swapping one for the other
// scripts a changed decision about the same service.
inline const Consent kAdmobGranted{"r7rvuoyDz", true, "Admob", false};
inline const Consent kAdmobDenied{"r7rvuoyDz", false, "Admob", false};
inline const Consent kFirebaseGranted{"42vRvlulK96R-F", true, "Firebase", false};
inline const Consent kFirebaseDenied{"42vRvlulK96R-F", false, "Firebase", false};
inline const Consent kTessorinGranted{"", true, "Tessorin GmbH", false};

inline Externals::ConsentManager::Script Ready(std::string country, std::vector<Consent> consents = {
                                                                        kAdmobGranted, kTessorinGranted}) {
    Externals::ConsentManager::Script script;
    // With an empty country the location stays unset, which is how a test scripts an answer
    // without one.
    if (!country.empty()) script.ready.location = Externals::ConsentLocation{country, ""};
    script.ready.consents = std::move(consents);
    return script;
}

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        runner = Engine::GameObject::Create("UserService_Instance")->AddComponent<Runner>();
        settings.RulesetIDAndroid = "ruleset-android";
        controller = std::make_unique<TessorinSDK::UserCentricsController>();
        controller->OnSet += [this] { ++onSet; };
        controller->OnChanged += [this] { ++onChanged; };
    }
    ~ControllerTest() override {
        // Goes before the Application, which owns the runner's GameObject that the controller was
        // given.
        controller.reset();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void Start(Externals::ConsentManager::Script script) {
        Externals::ConsentManager::SetScript(std::move(script));
        controller->Init(&settings, &api, runner);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(0.02f);
    }
    std::vector<std::string> ConsentLines() const {
        std::vector<std::string> lines;
        for (const auto& m : logs.Messages(Engine::LogLevel::Info))
            if (m.find("USERCENTRICS") != std::string::npos) lines.push_back(m);
        return lines;
    }

    std::unique_ptr<Engine::Application> app;
    // Being a member, it is constructed before the constructor's body and is in place when the
    // Application starts.
    Engine::LogCapture logs;
    Runner* runner = nullptr;
    // Init receives the addresses of the settings and the API service; the destructor drops the
    // controller while both still exist.
    TessorinSDK::UserSettings settings;
    CountingApiService api;
    std::unique_ptr<TessorinSDK::UserCentricsController> controller;
    int onSet = 0;
    int onChanged = 0;
};

} // namespace ConsentTesting
