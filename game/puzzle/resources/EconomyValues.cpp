/*
 * Registers, during static initialisation, a reset that puts both shared economy values back to 0.
 */
#include "puzzle/resources/EconomyValues.h"

#include "Engine/Application.h"

namespace Gameplay {

namespace {
const bool g_resetRegistered = (Engine::RegisterStaticReset([] { EconomyValues::Reset(); }), true);
} // namespace

void EconomyValues::Reset() {
    LevelCompletionReward = 0;
    LevelCompletionMultiplier = 0;
}

} // namespace Gameplay
