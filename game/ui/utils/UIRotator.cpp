/*
 * Turns the rectangle about z each frame by speed times unscaled time; without a rectangle it does
 * nothing.
 */
#include "ui/utils/UIRotator.h"

#include "Engine/GameObject.h"
#include "Engine/Time.h"

void UISpinner::Awake() {
    rect = GetComponent<Engine::UI::RectTransform>();
}

void UISpinner::Update() {
    Engine::UI::RectTransform* target = rect.Get();
    if (!target) return;
    const float degrees = speed * Engine::Time::UnscaledDeltaTime();
    target->SetLocalRotation(target->GetLocalRotation() * Engine::Quaternion::Euler(0, 0, degrees));
}
