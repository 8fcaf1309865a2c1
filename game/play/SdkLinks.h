#pragma once

namespace TessorinSDK {
class TessorinMeta;
}

namespace Gameplay {

// Points the puzzle's platform hooks (automation check, interstitials, audio ads)
// at the SDK. Call once the SDK root exists.
void LinkPlatformServices();

// The program's SDK start: the boot root from the shipped data, the facade's cached
// services and the puzzle's hooks. Null (logged) when the root's data does not load.
TessorinSDK::TessorinMeta* BootSdk();

} // namespace Gameplay
