#pragma once

namespace Engine {
class Painter;
}

namespace Engine::detail {

// Draws the UI canvases over the world.
void PaintUi(Painter& painter);

} // namespace Engine::detail
