#pragma once

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"

namespace Infrastructure {

// The persistent full-screen cover drawn while a level scene opens.
class LoadingScreenController : public Engine::Behaviour {
public:
    static constexpr int BehindOrder = -10;
    static constexpr int TopOrder = 10;
    static constexpr float FadeOutSeconds = 0.3f;

    // Scene data.
    bool startHidden = false;
    Engine::Ref<Engine::UI::Canvas> loadingCanvas;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::GameObject> animRoot;

    static LoadingScreenController* Instance() { return _instance.Get(); }

    // Off: content inactive, behind the other canvases.
    static void TurnOff();
    // Covering: above the other canvases.
    static void MoveToTop();
    // Fades the cover out, then turns it off; a fade still running completes first.
    static void FadeOut();
    // Ready: content active, opaque, behind; a running fade stops where it is.
    static void Show();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void EnsureResetRegistered();
    static inline Engine::Ref<LoadingScreenController> _instance;
};

} // namespace Infrastructure
