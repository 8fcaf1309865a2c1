#pragma once

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"

// Keeps the Android look of a screen and hides the iOS one: the game runs as an Android app.
class PlatformObjectSwitcher : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::GameObject> objAndroid;
    Engine::Ref<Engine::GameObject> objIos;

protected:
    void Awake() override;
};
