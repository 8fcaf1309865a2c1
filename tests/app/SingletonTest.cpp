/*
 * Checks a component singleton bound to its scene: a component registers itself when it wakes, and
 * a later duplicate logs a warning and loses its component. When nothing is registered, Instance()
 * searches the active objects and registers what it finds. It creates nothing, and a scene load
 * clears the registration.
 */
#include "kit/core/Singleton.h"

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Scene.h"

using Engine::GameObject;
using Engine::Ref;
using Engine::SceneManager;

namespace {

// Adds nothing, so the base's own wake does the registering and the duplicate check.
class SceneProbe : public Utils::Singleton<SceneProbe> {};

// Skips the base's wake, so nothing registers until Instance searches.
class UnregisteredProbe : public Utils::Singleton<UnregisteredProbe> {
protected:
    void Awake() override {}
};

class SceneSingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
};

void EmptyScene(Engine::Scene) {}

TEST_F(SceneSingletonTest, SecondInstanceWarnsAndLosesItsComponent) {
    Engine::Application app;
    app.Start();
    Engine::LogCapture log;
    GameObject* first = GameObject::Create("First");
    auto* kept = first->AddComponent<SceneProbe>();
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<SceneProbe>();

    // The warning is logged during AddComponent, before any frame has run.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "[Singleton] Trying to instantiate a second instance of a singleton class."));
    app.Step(0.02f);
    // The duplicate's GameObject stays and just its component is gone, so other components on that
    // object would not be lost.
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<SceneProbe>(), nullptr);
    EXPECT_EQ(SceneProbe::Instance(), kept);
}

TEST_F(SceneSingletonTest, InstanceFindsFirstActiveObjectWhenNoneRegistered) {
    Engine::Application app;
    app.Start();
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    // Created first but inactive, so a search by creation order alone would wrongly pick it.
    inactive->AddComponent<UnregisteredProbe>();
    auto* firstActive = GameObject::Create("Active")->AddComponent<UnregisteredProbe>();
    GameObject::Create("Later")->AddComponent<UnregisteredProbe>();

    EXPECT_FALSE(UnregisteredProbe::IsInitialized());
    EXPECT_EQ(UnregisteredProbe::Instance(), firstActive);
    // The search also registers its result, where IsInitialized was false before.
    EXPECT_TRUE(UnregisteredProbe::IsInitialized());
}

TEST_F(SceneSingletonTest, SceneLoadClearsRegistrationAndNothingIsCreated) {
    Engine::Application app;
    SceneManager::SetBuildList(
        {{"A", [](Engine::Scene) { GameObject::Create("Probe")->AddComponent<SceneProbe>(); }},
         {"B", EmptyScene}});
    app.Start();
    ASSERT_TRUE(SceneProbe::IsInitialized());

    SceneManager::LoadScene("B");
    // The load of "B" lands in this step and takes the probe of scene "A" with it.
    app.Step(0.02f);
    EXPECT_FALSE(SceneProbe::IsInitialized());
    EXPECT_EQ(SceneProbe::Instance(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<SceneProbe>(true), nullptr);
}

} // namespace
