/*
 * Counts quick taps on the button of its own object and raises openDebugPanel once a series is
 * long enough. Awake subscribes OnTap to the button and OnDestroy takes it off again. OnTap keeps
 * the count and the time of the previous tap, and hands over to ActivateDebugPanel, which asks
 * isDebugPanelAllowed first.
 */
#include "kit/cheats/DebugPanelTapDetector.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/Time.h"

namespace FelsorSDK::Cheats {

void DebugPanelTapDetector::Awake() {
    button = GetComponent<Engine::UI::Button>();
    if (!button) {
        Engine::Debug::LogWarning("DebugPanelTapDetector requires a Button component.");
        return;
    }
    button->onClick.Add({this, &DebugPanelTapDetector::OnTap});
}

void DebugPanelTapDetector::OnDestroy() {
    if (auto* held = button.Get()) held->onClick.Remove({this, &DebugPanelTapDetector::OnTap});
}

void DebugPanelTapDetector::OnTap() {
    const float now = Engine::Time::GameTime();
    // The gap runs from the previous tap, not from the first: with a threshold of 1.5, taps at
    // 10.0, 11.4 and 12.8 count 1, 2, 3, and one at 14.5 starts again at 1.
    if (now - lastTapTime > tapThreshold)
        tapCount = 1;
    else
        ++tapCount;
    Engine::Debug::Log("[DebugPanelTapDetector] Taps: " + std::to_string(tapCount));
    lastTapTime = now;
    if (tapCount >= requiredTaps) {
        ActivateDebugPanel();
        // Cleared even when the panel was refused, so another attempt needs a full new series.
        tapCount = 0;
    }
}

void DebugPanelTapDetector::ActivateDebugPanel() {
    // A variable that is not assigned counts as a refusal.
    if (!isDebugPanelAllowed || !isDebugPanelAllowed->Value()) {
        Engine::Debug::Log("[DebugPanelTapDetector] Debug panel is not allowed.");
        return;
    }
    Engine::Debug::Log("[DebugPanelTapDetector] Activating debug panel...");
    if (openDebugPanel) openDebugPanel->Raise();
}

} // namespace FelsorSDK::Cheats
