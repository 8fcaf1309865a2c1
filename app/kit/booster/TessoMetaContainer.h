#pragma once

#include "kit/core/LoadableGameobject.h"

namespace Engine {
class RectTransform;
class Canvas;
} // namespace Engine

namespace FelsorSDK::TessoMeta {

// The canvas the kit's popups are placed under.
class TessoMetaContainer : public LoadableGameobject<TessoMetaContainer> {
public:
    bool UseWorldCamera() const { return _useWorldCamera; }
    void SetUseWorldCamera(bool value);
    // Applies the render mode from the flag first.
    Engine::RectTransform* OriginToSpawn();

    void SetRenderMode(bool worldCamera);
    void FillInWorldCamera();
    static int GetUiLayerOrLast();

private:
    Engine::RectTransform* _originToSpawn = nullptr;
    Engine::Canvas* canvas = nullptr;
    bool _useWorldCamera = false;
};

} // namespace FelsorSDK::TessoMeta
