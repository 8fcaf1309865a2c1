#include "puzzle/items/PlankDissolver.h"

namespace Gameplay {

void PlankDissolver::PlayDissolve(std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

} // namespace Gameplay
