/*
 * Runs the SDK's start-up in an in-process engine with quiet services, so a suite can set remote
 * values, consent and ids and then read what the panel code makes of them. MakeRoot assembles the
 * root and wakes it, WaitForSdk steps frames until it reports itself initialised, and MakeSdk does
 * both in turn. Remote values and the trusted flag sit in objects shared between the fixture and
 * the root, so a test can change them after start-up. The ids and the consent script have to be
 * set before the root wakes.
 */
#pragma once

// Shared by the debug panel's suites: an Application stepped in game time, an SDK root whose
// remote values a test sets and, when asked, a user service with scripted consent and ids.

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/ConsentManager.h"
#include "Externals/IdentifierPlugin.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "api/identifiers/UserIdController.h"
#include "core/analytics/Analytics.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreServiceBase.h"
#include "support/BareSdk.h"

namespace CheatsTesting {

using BareSdk::QuietAnalytics;
using BareSdk::ReadyCore;

class RemoteValues : public TessorinSDK::RemoteConfigBase {
public:
    std::map<std::string, std::string> values;
    // Separate from `values`: the string and bool getters do not look here.
    TessorinSDK::GameVariables game;
    void Initialize() override { _state->isInitialized = true; }
    std::string GetValueString(const std::string& key, const std::string& defaultValue) override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    bool GetValueBool(const std::string& key, bool defaultValue) override {
        auto it = values.find(key);
        // Just the exact text "true" is true; "True" or "1" reads as false, and the default is
        // used when the key is absent.
        return it == values.end() ? defaultValue : it->second == "true";
    }
    std::map<std::string, std::string> GetExperimentValues() override { return {}; }
    const TessorinSDK::GameVariables& GetAllGameValues() const override { return game; }
};

class QuietApi : public TessorinSDK::APIService {
public:
    bool trusted = false;
    void Initialize() override { OnInitializationSuccess(); }
    bool IsHighlyTrustedUser() const override { return trusted; }
    void CheckConsentRegion(Engine::Behaviour*) override {}
};

class CheatsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so `logs` already exists when the engine starts.
    CheatsTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~CheatsTest() override {
        // The engine goes down while the members of this class still exist. Those of a derived
        // fixture are already destroyed by now, so nothing that runs at shutdown may touch them.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // The root, with a user service whose ids are these when `withUser`. Made before anything
    // asks for the SDK, which would make an empty root of its own.
    void MakeRoot(bool withUser, std::string userId = "player-1", std::string gaid = "ad-1",
                  std::string appSet = "set-1") {
        auto* object = Engine::GameObject::Create("TessorinSDK");
        // A component on an active object wakes as soon as it is added. Held inactive, the root
        // wakes at SetActive(true) below, with its services in place.
        object->SetActive(false);
        auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
        root->_tessorinMetaSetting =
            Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
        root->_coreService = Engine::ScriptableObject::CreateInstance<ReadyCore>();
        remote = Engine::ScriptableObject::CreateInstance<RemoteValues>();
        root->_remoteConfigService = remote;
        root->_analytics = Engine::ScriptableObject::CreateInstance<QuietAnalytics>();
        if (withUser) {
            Externals::ConsentManager::Script script;
            script.ready.location = Externals::ConsentLocation{"US", ""};
            Externals::ConsentManager::SetScript(script);
            using Externals::IdentifierPlugin;
            IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::UserId, {.value = userId});
            IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::Gaid, {.value = gaid});
            IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::AppSetId, {.value = appSet});
            // The name must match the one in servicePrefab below, through which the user service
            // gets its UserIdController.
            Engine::Templates::Register("CheatsUserServiceObject", [](Engine::GameObject* o) {
                o->AddComponent<TessorinSDK::UserIdController>();
            });
            api = Engine::ScriptableObject::CreateInstance<QuietApi>();
            api->serviceName = "APIService";
            user = Engine::ScriptableObject::CreateInstance<TessorinSDK::UserService>();
            user->serviceName = "UserService";
            user->servicePrefab = Engine::TemplateRef<Engine::GameObject>("CheatsUserServiceObject");
            user->_apiService = api;
            root->_services = {api, user};
        }
        Engine::Object::DontDestroyOnLoad(object);
        object->SetActive(true);
    }
    void WaitForSdk() {
        // At most 600 frames of 0.05 s, or 30 s of game time, so a start-up that hangs fails the
        // assertion instead of looping for ever.
        for (int i = 0; i < 600 && !TessorinSDK::TessorinMeta::IsInitialized(); ++i)
            app->Step(0.05f);
        ASSERT_TRUE(TessorinSDK::TessorinMeta::IsInitialized());
        Step(0.05f, 3);
    }
    void MakeSdk(bool withUser, std::string userId = "player-1", std::string gaid = "ad-1",
                 std::string appSet = "set-1") {
        MakeRoot(withUser, std::move(userId), std::move(gaid), std::move(appSet));
        WaitForSdk();
    }
    // Seconds per frame come first, then the number of frames: Step(0.25f, 6) passes 1.5 s.
    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(seconds);
    }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
    // Null until MakeRoot runs; `api` and `user` are filled just when it is asked for a user.
    std::shared_ptr<RemoteValues> remote;
    std::shared_ptr<QuietApi> api;
    std::shared_ptr<TessorinSDK::UserService> user;
};

} // namespace CheatsTesting
