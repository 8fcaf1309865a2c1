#pragma once

namespace TessorinSDK {

class TessorinMeta;
class RemoteConfigBase;

// The device's local notifications, driven by the SDK root's start-up and the
// application's focus. Nothing is scheduled until notifications land.
class PushController {
public:
    static void Initialize(TessorinMeta* root, RemoteConfigBase* remoteConfig) { _initialized = true; }
    static void OnApplicationFocus(bool hasFocus) {}
    static void Cleanup() { _initialized = false; }
    static bool IsInitializedForTests() { return _initialized; }

private:
    static inline bool _initialized = false;
};

} // namespace TessorinSDK
