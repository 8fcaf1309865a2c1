/*
 * Fades a canvas group's alpha with tweens bound to that group and switches its pointer handling
 * at the matching moment. Both directions validate their times, stop the tweens already on the
 * group and then either apply the end state at once or start a delayed fade. A null group or a
 * refused time returns early, without running the callback.
 */
#include "puzzle/tutorials/CanvasGroupExtension.h"

#include "Engine/Debug.h"
#include "Engine/Object.h"
#include "Engine/Tween.h"

namespace Gameplay {

namespace {

bool Refused(float duration, float delay) {
    if (duration < 0) {
        Engine::Debug::LogError("Value cannot be negative (Parameter 'duration')");
        return true;
    }
    if (delay < 0) {
        Engine::Debug::LogError("Value cannot be negative (Parameter 'delay')");
        return true;
    }
    return false;
}

Engine::Tween Fade(Engine::UI::CanvasGroup* group, float alpha, float duration) {
    // The tween can outlive the group, so both lambdas check the reference on each use.
    Engine::Ref<Engine::UI::CanvasGroup> held(group);
    return Engine::Tweens::Float([held] { return held != nullptr ? held->alpha : 0.0f; },
                                 [held](float value) {
                                     if (held != nullptr) held->alpha = value;
                                 },
                                 alpha, duration, group);
}

} // namespace

void CanvasGroupExtension::Show(Engine::UI::CanvasGroup* group, float duration, float delay,
                                std::function<void()> callback) {
    if (!group || Refused(duration, delay)) return;
    // An earlier fade left running would keep writing alpha against this one.
    Engine::Tweens::StopAllOf(group);
    Engine::Ref<Engine::UI::CanvasGroup> held(group);
    auto finish = [held, callback = std::move(callback)] {
        if (held != nullptr) {
            held->interactable = true;
            held->blocksRaycasts = true;
        }
        if (callback) callback();
    };
    // With no time to wait, the end state and the callback both happen before this call returns.
    if (duration == 0 && delay == 0) {
        group->alpha = 1;
        finish();
        return;
    }
    Fade(group, 1, duration).StartAfter(delay).WhenDone(std::move(finish));
}

void CanvasGroupExtension::Hide(Engine::UI::CanvasGroup* group, float duration, float delay,
                                std::function<void()> callback) {
    if (!group || Refused(duration, delay)) return;
    Engine::Tweens::StopAllOf(group);
    if (duration == 0 && delay == 0) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
        if (callback) callback();
        return;
    }
    Engine::Ref<Engine::UI::CanvasGroup> held(group);
    auto fade = Fade(group, 0, duration).StartAfter(delay);
    // The group lets the pointer through as soon as the fade begins.
    if (delay == 0) {
        group->interactable = false;
        group->blocksRaycasts = false;
    } else {
        // This tween changes nothing and serves as a timer. With delay 1 and duration 0.5 the
        // group still takes the pointer for the first second, then stops as the fade begins.
        // Binding it to the group lets a later Show cancel it.
        Engine::Tweens::Float([] { return 0.0f; }, [](float) {}, 1, delay, group).WhenDone([held] {
            if (held != nullptr) {
                held->interactable = false;
                held->blocksRaycasts = false;
            }
        });
    }
    fade.WhenDone([callback = std::move(callback)] {
        if (callback) callback();
    });
}

} // namespace Gameplay
