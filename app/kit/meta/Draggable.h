#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"

namespace FelsorSDK::TessoMeta {

// A rectangle the player drags, kept inside a safe area; its anchored position is stored under
// saveKey + "_X" / "_Y" and restored when it wakes.
class Draggable : public Engine::Behaviour,
                  public Engine::UI::IBeginDragHandler,
                  public Engine::UI::IDragHandler,
                  public Engine::UI::IEndDragHandler {
public:
    // Missing links are taken at wake: the dragged rectangle from the own object, the canvas from
    // the parents.
    Engine::Ref<Engine::UI::RectTransform> rectTransform;
    Engine::Ref<Engine::UI::RectTransform> safeAreaRectTransform;
    Engine::Ref<Engine::UI::Canvas> canvas;
    // Object name + "_Position_" + parent object name.
    std::string saveKey;
    // Every canvas here is a screen overlay, so this stays false; kept for camera canvases.
    bool isCameraMode = false;

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;
    void ClampToScreen();
    void SavePosition();
    void LoadPosition();

protected:
    void Awake() override;

private:
    const Engine::Camera* _camera = nullptr;
};

} // namespace FelsorSDK::TessoMeta
