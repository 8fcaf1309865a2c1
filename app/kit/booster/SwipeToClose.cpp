#include "kit/booster/SwipeToClose.h"

#include <cmath>

namespace FelsorSDK::TessoMeta {

void SwipeToClose::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    if (isClosing) return;
    startTouchPos = eventData.position;
    isSwiping = true;
}

void SwipeToClose::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (!isSwiping || isClosing) return;
    const Engine::Vector2 d = eventData.position - startTouchPos;
    if (std::sqrt(d.SqrMagnitude()) < swipeThreshold) return;
    if (std::abs(d.y) > std::abs(d.x)) {
        // Downward leaves the toast open and the gesture going.
        if (d.y <= 0) return;
        OnSwipeUp.Invoke();
    } else if (d.x < 0) {
        OnSwipeLeft.Invoke();
    } else {
        OnSwipeRight.Invoke();
    }
    isSwiping = false;
    isClosing = true;
}

void SwipeToClose::OnPointerUp(Engine::UI::PointerEventData&) {
    isSwiping = false;
}

void SwipeToClose::OnPointerClick(Engine::UI::PointerEventData& eventData) {
    // A press that became a drag is a swipe, not a tap, even when it ends on the toast.
    if (eventData.dragging) return;
    if (isClosing || isSwiping) return;
    isClosing = true;
    OnClicked.Invoke();
}

void SwipeToClose::OnSwap() {
    isSwiping = false;
    isClosing = true;
}

void SwipeToClose::OnDisable() {
    // A reused toast reacts again.
    isSwiping = false;
    isClosing = false;
}

} // namespace FelsorSDK::TessoMeta
