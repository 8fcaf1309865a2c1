#pragma once

#include "Engine/Object.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "kit/core/LoadableGameobject.h"

namespace FelsorSDK::TessoMeta {

// The canvas the kit's popups are placed under.
class TessoMetaContainer : public LoadableGameobject<TessoMetaContainer> {
public:
    // In front of every canvas a camera-space container shares its layer with.
    static constexpr int kWorldCameraSortingOrder = 32767;
    // Over the game's windows, under the SDK's own panels.
    static constexpr int kOverlaySortingOrder = 900;

    bool UseWorldCamera() const { return _useWorldCamera; }
    void SetUseWorldCamera(bool value);
    // Applies the render mode from the flag first.
    Engine::UI::RectTransform* OriginToSpawn();
    Engine::UI::Canvas* GetCanvas() const { return canvas.Get(); }

    void SetRenderMode(bool worldCamera);
    void FillInWorldCamera();
    // The first sorting layer named "ui" in any case, else the last one.
    static int GetUiLayerOrLast();

    // Template wiring.
    Engine::Ref<Engine::UI::RectTransform> _originToSpawn;
    Engine::Ref<Engine::UI::Canvas> canvas;

private:
    bool _useWorldCamera = false;
};

} // namespace FelsorSDK::TessoMeta
