#pragma once

#include <cstdlib>
#include <memory>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"

// The started application a target steps, made on its first input: quiet, preferences in memory.
inline Engine::Application& QuietApplication() {
    static std::unique_ptr<Engine::Application> app;
    if (!app) {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        Engine::PlayerPrefs::Open("");
        // Before the statics the application's teardown still uses.
        std::atexit([] { app.reset(); });
    }
    return *app;
}
