/*
 * Fades canvas groups in and out and switches their input along with the alpha. Show and Hide
 * check their arguments, stop the tweens already on the group and hand the work to Fade, which
 * builds one delayed sequence with optional calls at its start and end. Input is given back only
 * at the end of a show but taken away at the start of a hide, so a half-faded group takes no taps
 * from either.
 */
#include "puzzle/ui/CanvasGroupExtension.h"

#include <cmath>
#include <string>

#include "Engine/Debug.h"
#include "Engine/Object.h"
#include "Engine/Tween.h"

namespace UI {

namespace {

bool ArgumentsValid(float duration, float delay) {
    // Stops at the first bad value: if both are negative, only the duration is logged. Zero is
    // accepted.
    for (auto [value, name] : {std::pair{duration, "duration"}, std::pair{delay, "delay"}}) {
        if (value < 0) {
            Engine::Debug::LogError(std::string("Value cannot be negative: ") + name);
            return false;
        }
    }
    return true;
}

// An alpha tween bound to the group, started after delay, with a call before its first step.
void Fade(Engine::UI::CanvasGroup* group, float to, float duration, float delay,
          std::function<void()> onStart, std::function<void()> onComplete) {
    // The tween outlives this call, so its lambdas hold a reference and check it before each read
    // or write of the group.
    Engine::Ref<Engine::UI::CanvasGroup> ref = group;
    Engine::Tween alpha = Engine::Tweens::Float([ref] { return ref ? ref->alpha : 0.0f; },
                                                [ref](float value) {
                                                    if (ref) ref->alpha = value;
                                                },
                                                to, duration, group);
    Engine::Tween sequence = Engine::Tweens::NewSequence();
    if (onStart) sequence.ThenCall(std::move(onStart));
    // The delay holds back the whole sequence, onStart included, so a delayed hide keeps the
    // group's input until the fade really begins.
    sequence.Then(alpha).StartAfter(delay).BindTo(group);
    if (onComplete) sequence.WhenDone(std::move(onComplete));
}

} // namespace

void CanvasGroupExtension::Set(Engine::UI::CanvasGroup* canvasGroup, float alpha, bool interactable,
                               bool blocksRaycasts) {
    if (!canvasGroup) return;
    canvasGroup->alpha = alpha;
    canvasGroup->interactable = interactable;
    canvasGroup->blocksRaycasts = blocksRaycasts;
}

void CanvasGroupExtension::Show(Engine::UI::CanvasGroup* canvasGroup, float duration, float delay,
                                std::function<void()> callback) {
    // A refused call also drops the callback, so a caller must not rely on it to go on.
    if (!canvasGroup || !ArgumentsValid(duration, delay)) return;
    Engine::Tweens::StopAllOf(canvasGroup);
    // Full alpha shows without waiting for the tween to run; input still comes on in the end call
    // below.
    if (duration == 0 && delay == 0) canvasGroup->alpha = 1;
    Engine::Ref<Engine::UI::CanvasGroup> ref = canvasGroup;
    Fade(canvasGroup, 1, duration, delay, nullptr, [ref, callback = std::move(callback)] {
        // Input is on before the callback runs, so the callback can change it again and have the
        // last word.
        if (ref) {
            ref->interactable = true;
            ref->blocksRaycasts = true;
        }
        if (callback) callback();
    });
}

void CanvasGroupExtension::Hide(Engine::UI::CanvasGroup* canvasGroup, float duration, float delay,
                                std::function<void()> callback) {
    if (!canvasGroup || !ArgumentsValid(duration, delay)) return;
    Engine::Tweens::StopAllOf(canvasGroup);
    // An instant hide takes the pointer away at once too, so a show later in the same frame
    // gives it back only when its own fade ends.
    if (duration == 0 && delay == 0) Set(canvasGroup, 0, false, false);
    Engine::Ref<Engine::UI::CanvasGroup> ref = canvasGroup;
    Fade(
        canvasGroup, 0, duration, delay,
        [ref] {
            if (ref) {
                ref->interactable = false;
                ref->blocksRaycasts = false;
            }
        },
        std::move(callback));
}

bool CanvasGroupExtension::IsActive(const Engine::UI::CanvasGroup* canvasGroup) {
    // Looks at alpha alone: a group still fading in is not active, and one at full alpha with its
    // input off is.
    return canvasGroup && std::fabs(canvasGroup->alpha - 1.0f) <= 1e-6f;
}

} // namespace UI
