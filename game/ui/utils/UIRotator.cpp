#include "ui/utils/UIRotator.h"

#include "Engine/GameObject.h"
#include "Engine/Time.h"

namespace {

void Spin(Engine::UI::RectTransform* rect, float speed) {
    if (!rect) return;
    const float degrees = speed * Engine::Time::UnscaledDeltaTime();
    rect->SetLocalRotation(rect->GetLocalRotation() * Engine::Quaternion::Euler(0, 0, degrees));
}

} // namespace

void UIRotator::Awake() {
    rect = GetComponent<Engine::UI::RectTransform>();
}

void UIRotator::Update() {
    Spin(rect.Get(), speed);
}

void UIRotate::Awake() {
    rect = GetComponent<Engine::UI::RectTransform>();
}

void UIRotate::Update() {
    Spin(rect.Get(), speed);
}
