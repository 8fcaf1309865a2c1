#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/UI/EventSystem.h"
#include "kit/events/EngineEvent.h"

namespace FelsorSDK::TessoMeta {

// The expiry toast's gesture: a swipe up, left or right past the threshold, or a tap, each once
// per showing; a swipe mostly downward does nothing.
class SwipeToClose : public Engine::Behaviour,
                     public Engine::UI::IPointerDownHandler,
                     public Engine::UI::IDragHandler,
                     public Engine::UI::IPointerUpHandler,
                     public Engine::UI::IPointerClickHandler {
public:
    // Screen pixels.
    float swipeThreshold = 100.0f;
    Events::EngineEvent<> OnSwipeUp;
    Events::EngineEvent<> OnSwipeLeft;
    Events::EngineEvent<> OnSwipeRight;
    Events::EngineEvent<> OnClicked;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    // Marks the gesture as closing; nothing calls it.
    void OnSwap();

    bool IsSwiping() const { return isSwiping; }
    bool IsClosing() const { return isClosing; }

protected:
    void OnDisable() override;

private:
    Engine::Vector2 startTouchPos;
    bool isSwiping = false;
    bool isClosing = false;
};

} // namespace FelsorSDK::TessoMeta
