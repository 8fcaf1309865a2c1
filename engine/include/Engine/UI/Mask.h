#pragma once

#include "Engine/UI/UIBehaviour.h"

namespace Engine::UI {

// Clips what is below it (drawing and the pointer) to the rectangle of the graphic on
// its object; an inverted mask lets it through only outside. Masks nest: a graphic
// shows inside every mask above it and outside every inverted one. Without a graphic
// on its object a mask does nothing.
class Mask : public UIBehaviour {
public:
    // The mask's own graphic is drawn.
    bool showMaskGraphic = true;
    bool inverted = false;
};

// Clips what is below it to its rectangle, graphic or not.
class RectMask2D : public UIBehaviour {};

} // namespace Engine::UI
