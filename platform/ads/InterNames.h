#pragma once

namespace TessorinSDK {

// Interstitial placements.
enum class InterNames { OTHER, EARLY, STANDARD, MIDGAME };

} // namespace TessorinSDK
