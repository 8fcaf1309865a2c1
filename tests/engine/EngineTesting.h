#pragma once

// Shared by the engine suites: an Application per test and a behaviour that logs its callbacks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"

namespace EngineTesting {

// Where probes, hooks and routines write; each test points it at its own log.
inline std::vector<std::string>* g_log = nullptr;
inline void Note(std::string entry) {
    if (g_log) g_log->push_back(std::move(entry));
}

// Records every callback as "<label>.<callback>"; optional actions run after the record.
class Probe : public Engine::Behaviour {
public:
    using Action = std::function<void(Probe&)>;
    explicit Probe(std::string name = "probe") : label(std::move(name)) {}
    std::string label;
    Action onAwake, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDestroy, onPause, onQuit;

    using Behaviour::DefineMethod;

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", nullptr); }
    void Start() override { Record("Start", onStart); }
    void FixedUpdate() override { Record("FixedUpdate", onFixedUpdate); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", nullptr); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override {
        Record(std::string("OnApplicationPause(") + (paused ? "true" : "false") + ")", onPause);
    }
    void OnApplicationFocus(bool focus) override {
        Record(std::string("OnApplicationFocus(") + (focus ? "true" : "false") + ")", nullptr);
    }
    void OnApplicationQuit() override { Record("OnApplicationQuit", onQuit); }

private:
    void Record(const std::string& callback, const Action& action) {
        Note(label + "." + callback);
        if (action) action(*this);
    }
};

// A running Application with a quiet stderr and a capture of what the engine logs.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Engine::Debug::SetStderrEnabled(false);
        g_log = &log;
        app = std::make_unique<Engine::Application>();
    }
    ~EngineTest() override {
        app.reset();
        g_log = nullptr;
        Engine::Debug::SetStderrEnabled(true);
    }
    // A fresh Application and an empty log, for tests that run a table of scripts.
    void Restart(Engine::ApplicationOptions options = {}) {
        app.reset();
        log.clear();
        logs.Clear();
        app = std::make_unique<Engine::Application>(std::move(options));
    }

    Probe* AddProbe(Engine::GameObject* object, std::string label) {
        return object->AddComponent<Probe>(std::move(label));
    }
    Engine::GameObject* MakeProbe(const std::string& label, Probe** probe = nullptr) {
        auto* object = Engine::GameObject::Create(label);
        auto* p = AddProbe(object, label);
        if (probe) *probe = p;
        return object;
    }

    Engine::LogCapture logs;
    std::vector<std::string> log;
    std::unique_ptr<Engine::Application> app;
};

} // namespace EngineTesting
