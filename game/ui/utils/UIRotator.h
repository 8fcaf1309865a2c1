#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/RectTransform.h"

// Spins its own rectangle about the forward axis on real time, so a paused game keeps it turning.
class UIRotator : public Engine::Behaviour {
public:
    // Found on wake.
    Engine::Ref<Engine::UI::RectTransform> rect;
    // Degrees per second; below zero turns clockwise as seen from the front.
    float speed = -20.0f;

protected:
    void Awake() override;
    void Update() override;
};

// The same spinner under its other name.
class UIRotate : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RectTransform> rect;
    float speed = -20.0f;

protected:
    void Awake() override;
    void Update() override;
};
