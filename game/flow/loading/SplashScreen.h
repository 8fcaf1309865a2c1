/*
 * Offers the fading cover to level code through ILevelSplashScreen, whose Show and Hide forward to
 * the callback versions.
 */
#pragma once

#include <functional>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Tween.h"
#include "Engine/UI/CanvasGroup.h"
#include "flow/levels/LevelManagerBase.h"

namespace Infrastructure {

// The short cover between the stages of a level block.
class SplashScreen : public Engine::Behaviour, public ILevelSplashScreen {
public:
    // Scene data.
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    // Used for both directions; 0 or less switches at once.
    float _showHideDuration = 0.3f;

    void ShowSplashScreen(std::function<void()> onShow);
    void HideSplashScreen(std::function<void()> onHide);

    void Show(std::function<void()> onShown) override { ShowSplashScreen(std::move(onShown)); }
    // The null callback is allowed, as it is checked before the call.
    void Hide() override { HideSplashScreen(nullptr); }

protected:
    void Awake() override;

private:
    void Fade(float to, float duration, std::function<void()> done);
    // Kept so the next fade can stop this one.
    Engine::Tween _fade;
};

} // namespace Infrastructure
