#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "ads/IAppOpenAds.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "kit/core/FelsorLogger.h"
#include "kit/core/SingletonMono.h"
#include "kit/prefs/PlayerPrefsCachedVariable.h"
#include "kit/remoteconfig/RemoteGameConfig.h"

namespace FelsorSDK::App {

// One selectable skin: the scene it starts in, and the one it starts in on a first launch.
struct SkinDesc {
    std::string id;
    std::string sceneName;
    // May be empty: no scene of its own for a first launch.
    std::string sceneNameForFirstLaunch;
};

// Drives start-up from the boot scene (build index 0) to the first playable scene: waits until
// the SDK root reports itself initialized and the platform's status has answered, binds the
// remote values once, creates the stored
// first-launch flag, waits out a pending or showing app-open ad and loads the scene of the
// remotely chosen skin. Persistent; after that first load it does nothing more.
class FelsorApp : public SingletonMono<FelsorApp> {
public:
    // Raised first in start-up.
    Engine::Event<> OnStarted;
    // Raised right after the remote values are bound.
    Engine::Event<> OnRemoteConfigInitialized;

    // The skin id that means no forced skin, and the default of the remote key.
    static constexpr const char* DEFAULT_SKIN_NAME = "default";
    static constexpr const char* SKIN_NAME_VARIABLE = "skin_name";
    static constexpr const char* IS_FIRST_LAUNCH_KEY = "FelsorApp.is_first_launch";

    // Scene data.
    std::shared_ptr<RemoteConfig::RemoteGameConfig> remoteGameConfig;
    // Wins over the remote skin only inside the engine's editor, which this engine has none of.
    std::string forcedSkin = DEFAULT_SKIN_NAME;
    // Settings that start-up does not read.
    float maxConsentWaitTime = 5.0f;
    float maxRemoteConfigWaitTime = 5.0f;
    // Longest wait, in real seconds, for the platform's status reply and its game variables.
    float maxTessorinRemoteConfigWaitTime = 10.0f;
    // The first one is the fallback.
    std::vector<SkinDesc> skins;
    // Used when `skins` is empty.
    std::string defaultSceneName;
    std::string defaultSceneNameForFirstLaunch;
    // Game time between the end of the app-open-ad wait and the scene load.
    float delayBeforeInitialSceneLoading = 0.5f;
    // Source of the per-user game variables; optional.
    std::shared_ptr<TessorinSDK::RemoteConfigBase> tnRemoteConfig;
    // Consulted by the ad wait.
    // None: the SDK root's app-open ads.
    TessorinSDK::IAppOpenAds* appOpenAds = nullptr;

    RemoteConfig::RemoteGameConfig* RemoteGameConfig() const { return remoteGameConfig.get(); }
    // The existing app's remote values, found without bringing an app into being; none without one.
    static RemoteConfig::RemoteGameConfig* FindRemoteGameConfig();
    // Null until start-up creates it.
    const Utils::Prefs::PlayerPrefsCachedVariableBool* IsFirstLaunch() const { return isFirstLaunch.get(); }
    void TrackQuagoEvent(const std::string& key, const std::string& value) {}

    // Starts the kit's coin-booster service once the remote values are bound; the program sets it
    // where it builds the app's objects.
    static void SetCoinBoosterServiceStart(std::function<void()> start);

    // True inside the engine's editor; never here.
    static constexpr bool kRunsInEditor = false;

protected:
    void Start() override;

private:
    Engine::Routine Initialize();
    void Load();
    Engine::Routine WaitForAppOpenAdAndLoad();
    Engine::Routine LoadInitialScene();
    Engine::Routine LoadSceneByName(std::string sceneName, bool isDefault);
    std::string GetSceneNameFromSkin();
    // Says once why start-up holds when the SDK's start-up is held for good.
    void ExplainHeldStartup();

    Utils::ModuleLogger logger{"App"};
    std::unique_ptr<Utils::Prefs::PlayerPrefsCachedVariableBool> isFirstLaunch;
    bool _heldStartupExplained = false;
};

} // namespace FelsorSDK::App
