#pragma once

#include <string>

namespace TessorinSDK {

class TessorinMeta;

// Makes the SDK's asset types and handler templates known to the engine; once per application.
void RegisterSdkTypes();

// The boot scene's SDK root: a persistent object whose data comes from the asset
// file at `dataPath`, woken once its data is in place. Null (logged) when the data
// does not load.
TessorinMeta* CreateRoot(const std::string& dataPath = "sdk/TessorinSDK");

} // namespace TessorinSDK
