#pragma once

namespace FelsorSDK {

// Makes the kit's event assets, variables and list assets loadable from asset files by class name.
void RegisterKitAssetTypes();

} // namespace FelsorSDK
