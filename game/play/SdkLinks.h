#pragma once

namespace TessorinSDK {
class TessorinMeta;
}

namespace Gameplay {

// Points the puzzle's platform hooks (automation check, interstitials, audio ads)
// at the SDK. Call once the SDK root exists.
void LinkPlatformServices();

// The program's SDK root from the shipped data, with the puzzle's hooks; the boot scene's
// start-up then caches the facade's services. Null (logged) when the root's data does not load.
TessorinSDK::TessorinMeta* CreateSdk();

// CreateSdk and the facade's cached services at once, for runs without the boot scene's start-up.
TessorinSDK::TessorinMeta* BootSdk();

} // namespace Gameplay
