#include "UiPainter.h"

#include "Engine/Renderer.h"

namespace Engine::detail {

void PaintUi(Painter& painter) { (void)painter; }

} // namespace Engine::detail
