#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/RectTransform.h"

// Spins its own rectangle about the forward axis on real time, so a paused game keeps it turning.
class UISpinner : public Engine::Behaviour {
public:
    // Found on wake.
    Engine::Ref<Engine::UI::RectTransform> rect;
    // Degrees per second; below zero turns clockwise as seen from the front.
    float speed = -20.0f;

protected:
    void Awake() override;
    void Update() override;
};

// The spinner under the two names scenes use; each is a type of its own, so a lookup by one name
// never finds the other.
class UIRotator : public UISpinner {};
class UIRotate : public UISpinner {};
