/*
 * Gives ad tests a running application whose wall clock advances together with its frames, and a
 * listener that keeps the panel events raised. The fixture installs the clock before it starts the
 * application, then hangs the listener on the runner's object and registers it. Tests raise
 * through the shared event and read the recorder's list.
 */
#pragma once

// Shared by the ad suites: an Application with a routine runner, the SDK's dispatcher and a
// recorder of the panel commands.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Clock.h"
#include "Engine/Engine.h"
#include "Engine/ScriptableObject.h"
#include "Externals/AdSdkCallbacks.h"
#include "core/ui/UIGameEvent.h"
#include "engine/EngineTesting.h"

namespace AdsTesting {

class PanelRecorder : public TessorinSDK::GameEventListener {
public:
    std::vector<std::shared_ptr<TessorinSDK::UIEventData>> raised;
    void OnEventRaised(std::shared_ptr<TessorinSDK::GameEventData> data, std::function<void()>) override {
        if (auto ui = std::dynamic_pointer_cast<TessorinSDK::UIEventData>(data)) raised.push_back(ui);
    }
};

class AdsTest : public EngineTesting::EngineTest {
protected:
    AdsTest() {
        // The wall clock moves with the frames.
        Engine::Clock::SetCurrent(clock);
        app->Start();
        auto* object = MakeProbe("runner", &runner);
        uiEvent = Engine::ScriptableObject::CreateInstance<TessorinSDK::UIGameEvent>();
        panels = object->AddComponent<PanelRecorder>();
        uiEvent->RegisterListener(panels);
    }
    ~AdsTest() override {
        // Workers of the ad SDK are joined first, while the clock and the application they may use
        // still exist.
        Externals::AdSdkCallbacks::JoinWorkers();
        Engine::Clock::SetCurrent(nullptr);
    }

    void Step(int frames = 1, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame, so code in the frame sees the new time. It moves
            // in whole milliseconds: 0.05 s gives 50.
            clock->Advance(std::chrono::milliseconds(static_cast<int>(dt * 1000.0f)));
            app->Step(dt);
        }
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    EngineTesting::Probe* runner = nullptr;
    std::shared_ptr<TessorinSDK::UIGameEvent> uiEvent;
    PanelRecorder* panels = nullptr;
};

} // namespace AdsTesting
