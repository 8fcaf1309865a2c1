#pragma once

namespace Gameplay {

// Points the puzzle's platform hooks (automation check, interstitials, audio ads)
// at the SDK. Call once the SDK root exists.
void LinkPlatformServices();

} // namespace Gameplay
