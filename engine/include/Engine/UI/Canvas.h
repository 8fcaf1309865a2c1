#pragma once

#include "Engine/Object.h"
#include "Engine/UI/UIBehaviour.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

enum class RenderMode {
    // Drawn over everything in screen pixels; the root's rectangle is the whole screen.
    ScreenSpaceOverlay,
    // Drawn through `worldCamera` on its sorting layer; this renderer draws it as it draws an
    // overlay, since the camera covers the screen.
    ScreenSpaceCamera,
};

// The root of a drawn UI tree. A root canvas (no canvas above it) covers the screen:
// its RectTransform is driven to the screen's size divided by the scale factor, scaled
// by it, centred on the screen. Canvases draw in ascending sorting order, ties in
// hierarchy order; a nested canvas draws as part of its parent's tree unless it
// overrides the sorting. A disabled canvas draws nothing and receives no pointer.
class Canvas : public UIBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // The camera of a camera-space canvas and the sorting layer it draws on (SortingLayer ids).
    Ref<Camera> worldCamera;
    int sortingLayerID = 0;
    // A nested canvas that sorts on its own with its sortingOrder.
    bool overrideSorting = false;
    // Canvas units to screen pixels.
    float scaleFactor = 1.0f;

    // No canvas on an object above this one.
    bool IsRootCanvas() const;
    Canvas* GetRootCanvas();
    // The order it sorts with: its own when root or overriding, else its root's.
    int GetSortingOrder();

    // Brings every root canvas up to date: rectangles, layouts, size-change callbacks.
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::CanvasUpdate;
    // Laid out again at the next canvas update.
    bool _layoutDirty = true;
};

} // namespace Engine::UI
