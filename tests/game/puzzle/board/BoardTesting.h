#pragma once

// Shared by the board and level suites: an Application with a camera, a sound
// manager, a tap handler and the container bindings a level needs.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Fakes.h"
#include "flow/state/PauseManager.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/resources/LevelDurationConfig.h"
#include "puzzle/sound/SoundManager.h"

namespace BoardTesting {

constexpr float kFrame = 0.02f;

class BoardTest : public ::testing::Test {
protected:
    BoardTest() { Restart(); }
    ~BoardTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    void Restart(Engine::ApplicationOptions options = {}) {
        app.reset();
        Engine::Debug::SetStderrEnabled(false);
        logs.Clear();
        app = std::make_unique<Engine::Application>(std::move(options));
        app->Start();
        pauseManager = std::make_shared<Infrastructure::PauseManager>();
        durations = std::make_shared<Gameplay::LevelDurationConfig>();
        auto& project = Engine::DiContainer::Project();
        project.BindInstance(pauseManager);
        project.BindInstance(durations);
        MakeScene();
    }

    // The scene a level lives in: an orthographic camera over (0, 0), the sound player and the tap handler.
    void MakeScene() {
        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(5);

        auto* sound = Engine::GameObject::Create("Sound");
        sound->SetActive(false);
        auto* source = sound->AddComponent<Engine::AudioSource>();
        auto* manager = sound->AddComponent<SoundLogic::SoundManager>();
        manager->_audioSource = source;
        for (auto type : {SoundLogic::AudioClipType::Win, SoundLogic::AudioClipType::Lose,
                          SoundLogic::AudioClipType::ScrewIn, SoundLogic::AudioClipType::ScrewOut,
                          SoundLogic::AudioClipType::PlankHit}) {
            SoundLogic::AudioData data;
            data.AudioClip = Engine::AudioClip::Create(SoundLogic::ToString(type), 0.1f);
            manager->_audioClips[type] = data;
        }
        sound->SetActive(true);

        Engine::GameObject::Create("Input")->AddComponent<Gameplay::ClickHandler>();
    }

    // A level as the game flow makes one: from its template, injected before it wakes.
    Gameplay::Level* LoadLevel(const std::string& id) {
        Engine::GameObject* root = Gameplay::LevelBuilder::Load(id);
        if (!root) return nullptr;
        Engine::GameObject* copy = Engine::DiContainer::Current().InstantiateAndInject(root);
        return copy ? copy->GetComponent<Gameplay::Level>() : nullptr;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }

    // A press and release at the screen point over a world position.
    void Tap(Engine::Vector3 world) {
        Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        Engine::Input::InjectPointerDown(screen.x, screen.y);
        Step();
        Engine::Input::InjectPointerUp(screen.x, screen.y);
        Step();
    }
    void Tap(Gameplay::Socket* socket) { Tap(socket->GetTransform()->GetPosition()); }

    static std::vector<Gameplay::Socket*> Sockets(Gameplay::Level* level) {
        return level->GetGameObject()->GetComponentsInChildren<Gameplay::Socket>();
    }
    static std::vector<Gameplay::Plank*> Planks(Gameplay::Level* level) {
        return level->GetGameObject()->GetComponentsInChildren<Gameplay::Plank>();
    }
    // At least `count` planks, or the test stops here: an index past the end would take the whole
    // suite down. Call through ASSERT_NO_FATAL_FAILURE.
    static void PlanksOf(Gameplay::Level* level, size_t count, std::vector<Gameplay::Plank*>& planks) {
        planks = Planks(level);
        ASSERT_GE(planks.size(), count) << "planks on the board";
    }

    static int PlayedCount(const std::string& clip) {
        int count = 0;
        for (const auto& record : Engine::Audio::Played())
            if (record.clip == clip) ++count;
        return count;
    }

    // Outlive the Application (the destructor resets it first), so objects torn down with it may still call
    // them.
    FakeAds ads;
    FakeFraud fraud;
    FakeAudioAds audioAds;
    FakeWindow window;
    Engine::LogCapture logs;
    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<Infrastructure::PauseManager> pauseManager;
    std::shared_ptr<Gameplay::LevelDurationConfig> durations;
    Engine::Camera* camera = nullptr;
};

} // namespace BoardTesting
