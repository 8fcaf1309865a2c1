#include "qdkit/RandomExt.h"

#include "Engine/Random.h"

namespace QDKit {

bool RandomExt::Random() {
    return Engine::Random::Range(0, 2) == 1;
}

bool RandomExt::RandomBool() {
    return Engine::Random::Range(0, 2) == 1;
}

Engine::Color RandomExt::RandomColor() {
    const float r = Engine::Random::Range(0.0f, 1.0f);
    const float g = Engine::Random::Range(0.0f, 1.0f);
    const float b = Engine::Random::Range(0.0f, 1.0f);
    return {r, g, b, 1};
}

} // namespace QDKit
