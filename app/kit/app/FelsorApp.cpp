/*
 * Runs start-up as a chain of coroutines: Start launches Initialize, which waits for the SDK and
 * the platform's status, binds the remote values and hands over to Load, where a second coroutine
 * waits out the app-open ad and a delay before a scene is chosen and loaded. The order matters,
 * because the scene choice reads both the bound remote values and the stored first-launch flag.
 * Waiting is done by yielding, so frames keep running meanwhile. The coin-booster start callback
 * sits in a function-local static, so it can be set before an app exists.
 */
#include "kit/app/FelsorApp.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/Application.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "ads/AppOpenAds.h"
#include "api/APIService.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"

namespace FelsorSDK::App {

namespace {

// The reset handler is registered on the first call alone, through the initialiser of
// `registered`; it empties the callback.
std::function<void()>& CoinBoosterServiceStart() {
    static std::function<void()> start;
    static const bool registered = (Engine::RegisterStaticReset([] { start = nullptr; }), true);
    (void)registered;
    return start;
}

// The %g format drops trailing zeros: 10.0f gives "10 s" and 2.5f gives "2.5 s".
std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(seconds));
    return text;
}

} // namespace

RemoteConfig::RemoteGameConfig* FelsorApp::FindRemoteGameConfig() {
    auto* app = Engine::GameObject::FindObjectOfType<FelsorApp>(true);
    return app ? app->RemoteGameConfig() : nullptr;
}

void FelsorApp::SetCoinBoosterServiceStart(std::function<void()> start) {
    CoinBoosterServiceStart() = std::move(start);
}

void FelsorApp::Start() {
    StartCoroutine(Initialize());
}

Engine::Routine FelsorApp::Initialize() {
    // The status bound counts from here, so a slow SDK and a missing status do not add up.
    const float startedAt = Engine::Time::RealtimeSinceStartup();
    OnStarted.Invoke();

    // No time-out: without the SDK nothing that depends on remote values may run.
    while (!TessorinSDK::TessorinMeta::IsInitialized()) {
        // Asked on every pass of the hold, as the cause may become known later; it logs once at
        // most.
        ExplainHeldStartup();
        co_yield nullptr;
    }
    // The SDK reports itself ready before the platform's status reply, whose per-user game
    // variables win over every other source: the binding waits for that reply, within a bound.
    if (auto* api = TessorinSDK::TessorinMeta::GetServiceStatic<TessorinSDK::APIService>()) {
        // With the bound at 10 s, an SDK ready after 4 s leaves the reply 6 s more, and one ready
        // after 12 s leaves none, so the loop below ends at its first check.
        const float until = startedAt + maxTessorinRemoteConfigWaitTime;
        while (!api->IsStatusComplete() && Engine::Time::RealtimeSinceStartup() < until)
            co_yield nullptr;
        if (!api->IsStatusComplete())
            logger.LogWarning("No status reply from the platform within " +
                                  Seconds(maxTessorinRemoteConfigWaitTime) +
                                  "; remote values are bound without the player's game variables",
                              this);
    }

    if (remoteGameConfig) {
        // Never written: the binding keeps it by reference, so it lives as long as the process.
        static const TessorinSDK::GameVariables noGameValues;
        // A source that is set but not alive counts as absent, and the empty variables are bound
        // instead.
        const bool linked = tnRemoteConfig && tnRemoteConfig->IsAlive();
        remoteGameConfig->Init(linked ? tnRemoteConfig->GetAllGameValues() : noGameValues);
    } else {
        logger.LogError("No remote game configuration is set; remote values are not bound", this);
    }
    // Raised on both branches, so listeners run even when no remote game configuration was set.
    OnRemoteConfigInitialized.Invoke();

    // Created after the event, so its listeners still get null from IsFirstLaunch(), but before
    // Load, whose scene choice reads it.
    isFirstLaunch = std::make_unique<Utils::Prefs::PlayerPrefsCachedVariableBool>(IS_FIRST_LAUNCH_KEY, true);
    if (const auto& start = CoinBoosterServiceStart()) start();
    Load();
}

void FelsorApp::ExplainHeldStartup() {
    if (_heldStartupExplained) return;
    TessorinSDK::TessorinMeta* root = TessorinSDK::TessorinMeta::Instance();
    if (root && !root->_coreService) {
        // No start-up data: the SDK has no panels either, so the log is all there is.
        _heldStartupExplained = true;
        logger.LogError("The game cannot start: the SDK has no core service to start with", this);
        return;
    }
    TessorinSDK::CoreService* core = root ? root->coreService() : nullptr;
    // Offline the SDK's retry panel already says why; a negative dependency answer is final and silent.
    if (!core || core->HeldByDependencies().empty()) return;
    // Set before the message is shown, so later passes neither log again nor reopen it.
    _heldStartupExplained = true;
    logger.LogError("The game cannot start: the SDK's hosted services are unavailable (" +
                        core->HeldByDependencies() + ")",
                    this);
    core->ShowMessageError();
}

void FelsorApp::Load() {
    StartCoroutine(WaitForAppOpenAdAndLoad());
}

Engine::Routine FelsorApp::WaitForAppOpenAdAndLoad() {
    // The ad source is looked up at each check, and the one set on the app wins over the root's.
    // With neither there is nothing to wait for, and the predicate is true at once.
    auto noAd = std::make_shared<const Engine::WaitUntil>([this] {
        TessorinSDK::IAppOpenAds* ads = appOpenAds;
        if (!ads) {
            auto* root = TessorinSDK::TessorinMeta::Instance();
            ads = root ? root->GetMetaComponent<TessorinSDK::AppOpenAds>() : nullptr;
        }
        return !ads || (!ads->IsWaitingColdStart() && !ads->IsShowing());
    });
    co_yield noAd;
    auto delay = std::make_shared<const Engine::WaitForSeconds>(delayBeforeInitialSceneLoading);
    co_yield delay;
    Engine::Routine load = LoadInitialScene();
    co_yield load;
}

Engine::Routine FelsorApp::LoadInitialScene() {
    // Only the boot scene leads on; when another scene is active, the app leaves it in place.
    if (Engine::SceneManager::GetActiveScene().GetBuildIndex() != 0) co_return;
    std::string sceneName;
    if (!skins.empty()) {
        sceneName = GetSceneNameFromSkin();
    } else if (defaultSceneName.empty()) {
        logger.LogWarning(
            "No scenes to load: 'skins' is empty and 'defaultSceneNameToLoad' is null or empty.", this);
        co_return;
    } else if (isFirstLaunch && isFirstLaunch->Value() && !defaultSceneNameForFirstLaunch.empty()) {
        // The flag is used up only when a first-launch scene is chosen; without one it stays true.
        isFirstLaunch->Set(false);
        sceneName = defaultSceneNameForFirstLaunch;
    } else {
        sceneName = defaultSceneName;
    }
    Engine::Routine load = LoadSceneByName(sceneName, false);
    co_yield load;
}

// Requires a non-empty `skins`, which LoadInitialScene checks, since an unknown id falls back to
// front(). With skins "a" and "b", a remote "b" picks the second, while "z" picks the first.
std::string FelsorApp::GetSceneNameFromSkin() {
    std::string skinId = DEFAULT_SKIN_NAME;
    if (forcedSkin != DEFAULT_SKIN_NAME && kRunsInEditor)
        skinId = forcedSkin;
    else if (remoteGameConfig)
        skinId = remoteGameConfig->GetValue<Text>(SKIN_NAME_VARIABLE, Text(DEFAULT_SKIN_NAME)).value_or("");
    auto found = std::ranges::find_if(skins, [&](const SkinDesc& skin) { return skin.id == skinId; });
    const SkinDesc& skin = found != skins.end() ? *found : skins.front();
    if (isFirstLaunch && isFirstLaunch->Value() && !skin.sceneNameForFirstLaunch.empty()) {
        isFirstLaunch->Set(false);
        return skin.sceneNameForFirstLaunch;
    }
    return skin.sceneName;
}

// The name is taken by value: the parameter then lives in the coroutine's frame across each
// suspension, whatever becomes of the caller's string.
Engine::Routine FelsorApp::LoadSceneByName(std::string sceneName, bool isDefault) {
    std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Single);
    if (!operation) {
        logger.LogError("Failed to start loading scene: " + sceneName, this);
        co_return;
    }
    while (!operation->IsDone())
        co_yield nullptr;
}

} // namespace FelsorSDK::App
