/*
 * Fades a canvas group in and out around stage changes. Showing and hiding share one fade, so a
 * new request stops the one before.
 */
#include "flow/loading/SplashScreen.h"

#include "Engine/GameObject.h"

namespace Infrastructure {

void SplashScreen::Awake() {
    Engine::Ref<Engine::GameObject> object = GetGameObject();
    if (_canvasGroup) {
        _canvasGroup->alpha = 0.0f;
        _canvasGroup->interactable = false;
        _canvasGroup->blocksRaycasts = false;
    }
    object->SetActive(false);
}

void SplashScreen::Fade(float to, float duration, std::function<void()> done) {
    _fade.Stop();
    Engine::Ref<Engine::UI::CanvasGroup> group = _canvasGroup;
    if (group) {
        // Input switches at the start of the fade: a cover coming in blocks at once, and one going
        // out releases at once.
        group->interactable = to > 0;
        group->blocksRaycasts = to > 0;
    }
    // Without a group or a positive duration there is nothing to animate, but done must still run
    // because callers wait for it.
    if (!group || duration <= 0) {
        if (group) group->alpha = to;
        if (done) done();
        return;
    }
    _fade = Engine::Tweens::Float([group] { return group ? group->alpha : 0.0f; },
                                  [group](float alpha) {
                                      if (group) group->alpha = alpha;
                                  },
                                  to, duration, this)
                .WhenDone(std::move(done));
}

void SplashScreen::ShowSplashScreen(std::function<void()> onShow) {
    // The object is inactive after Awake or a finished hide, so it is activated before fading.
    GetGameObject()->SetActive(true);
    Fade(1.0f, _showHideDuration, std::move(onShow));
}

void SplashScreen::HideSplashScreen(std::function<void()> onHide) {
    Engine::Ref<Engine::GameObject> object = GetGameObject();
    Fade(0.0f, _showHideDuration, [object, onHide = std::move(onHide)] {
        if (onHide) onHide();
        // Checked again because onHide runs first and may destroy the object.
        if (object) object->SetActive(false);
    });
}

} // namespace Infrastructure
