/*
 * Puts one service front on the ads manager: Initialize finds the manager on the service's object
 * or makes an idle one, and the show, readiness and veto calls go to it through
 * AdNetworksManager(). Before Initialize there is no manager, so shows complete at once, readiness
 * answers false and vetoes are dropped. The manager's ad events come back through lambdas that
 * raise the service's own events. Both sides hold one settings object, which remote config updates
 * in place.
 */
#include "ads/AdService.h"

#include "Engine/GameObject.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "Externals/MediationSdk.h"
#include "ads/AdsUtils.h"
#include "core/root/ServiceSettings.h"

namespace TessorinSDK {

// The copy gets its own live settings, so later remote updates to one service leave the other's
// values alone. The manager is shared, not cloned, and a found one keeps the settings object and
// callbacks of the service that initialised it.
AdService::AdService(const AdService& other)
    : TNService(other), _settings(std::make_shared<AdSettings>(*other._settings)),
      _default_settings(other._default_settings), _adNetworksManager(other._adNetworksManager),
      OnAdShow(other.OnAdShow), OnAdDisplayed(other.OnAdDisplayed), OnAdClicked(other.OnAdClicked),
      OnAdHidden(other.OnAdHidden), OnBannerHeightChanged(other.OnBannerHeightChanged),
      _foundManager(other._foundManager), _lastAdWatchTime(other._lastAdWatchTime) {}

void AdService::Initialize() {
    if (!_adNetworksManager) {
        auto* object = serviceObject.Get();
        if (auto* found = object ? object->GetComponent<TessorinSDK::AdNetworksManager>() : nullptr) {
            // Stored before the start-up call, so a callback raised during it can already reach
            // the manager through AdNetworksManager().
            _foundManager = Engine::Ref<TessorinSDK::AdNetworksManager>(found);
            // The shared pointer itself is passed, which selects the overload that keeps the live
            // object. The lambdas hold a bare this, so the service must outlive the manager's use
            // of them.
            found->Initialize(
                _settings,
                [this](AdType type, bool shown) { OnAdShow.Invoke(type, shown); },
                [this](AdType type, const AdInfo& info) {
                    if (OnAdDisplayed) OnAdDisplayed(type, info);
                },
                [this](AdType type, const AdInfo& info) {
                    if (OnAdClicked) OnAdClicked(type, info);
                },
                [this](AdType type, const AdInfo& info) { OnAdHidden.Invoke(type, info); });
            // The flag is dropped: listeners get the height worked out from the screen, whether
            // the banner was shown or hidden.
            found->OnBannerShow = [this](bool) { OnBannerHeightChanged.Invoke(GetBannerHeight()); };
        } else {
            // No object to run on: a manager that never starts, so every ad refuses.
            _adNetworksManager = std::make_shared<TessorinSDK::AdNetworksManager>();
        }
    }
    // The manager goes on with its own start-up; the service counts as initialized at once.
    OnInitializationSuccess();
}

// An owned manager wins over a found one. The result is null when neither is set, so callers test
// it.
TessorinSDK::AdNetworksManager* AdService::AdNetworksManager() const {
    return _adNetworksManager ? _adNetworksManager.get() : _foundManager.Get();
}

void AdService::UpdateFromRemoteConfig(const std::string& jsonData) {
    // Passes the object behind _settings instead of swapping the pointer; a new object would cut
    // off the manager, which holds the old one.
    ApplyRemoteSettings(_default_settings, *_settings, jsonData,
                        "No Remote Config data for AdService, using defaults",
                        "Failed to update ADSettings settings from Remote Config: ");
}

void AdService::DeclareFields(Engine::FieldRegistry& fields) {
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings).Private();
}

// The task's true means the caller may go on, not that an ad was seen: it is also the result with
// no manager, or when the manager refuses the show.
Engine::Task<bool> AdService::ShowInterstitial() {
    Engine::TaskCompletionSource<bool> source;
    auto* manager = AdNetworksManager();
    if (!manager) {
        source.TrySetResult(true);
        return source.GetTask();
    }
    // The callback carries its own copy of the source, because it can run long after this method
    // has returned.
    manager->ShowInterstitialStandard([source]() mutable { source.TrySetResult(true); });
    return source.GetTask();
}

// Wraps the callback overload, so the task ends with true only for a reward and with false at once
// when there is no manager.
Engine::Task<bool> AdService::ShowRewarded(const std::string& placement) {
    Engine::TaskCompletionSource<bool> source;
    ShowRewarded(placement, [source](bool rewarded) mutable { source.TrySetResult(rewarded); });
    return source.GetTask();
}

void AdService::ShowRewarded(std::function<void(bool)> onResult) {
    ShowRewarded(std::string(), std::move(onResult));
}

void AdService::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
    auto* manager = AdNetworksManager();
    if (!manager) {
        // Answers before returning, so a caller must be ready for its callback to run inside this
        // call. An empty callback is skipped.
        if (onResult) onResult(false);
        return;
    }
    // The two false arguments ask for no ad-break spinner and do not force one.
    manager->ShowRewardedVideo(std::move(onResult), placement, false, false);
}

float AdService::GetBannerHeight() {
    // The SDK measures in density-independent points: the screen's width in points in, pixels out.
    const float density = Engine::Screen::Dpi() / 160.0f;
    // At 480 dpi the density is 3, so a 1080-pixel screen is 360 points wide; an SDK answer of 50
    // points then returns as 150 pixels.
    const float widthPoints = static_cast<float>(Engine::Screen::Width()) / density;
    return Externals::MediationSdk::GetAdaptiveBannerHeight(widthPoints) * density;
}

bool AdService::IsRewardedReady() {
    auto* manager = AdNetworksManager();
    return manager && manager->IsCanShowRewarded();
}

bool AdService::RewardedVideoLoaded() {
    auto* manager = AdNetworksManager();
    return manager && manager->RewardedVideoLoaded();
}

// Asks about the standard placement, the one ShowInterstitial uses; the early and midgame ones may
// answer differently.
bool AdService::IsInterstitialReady() {
    auto* manager = AdNetworksManager();
    return manager && manager->IsCanShowInterstitial(InterNames::STANDARD);
}

bool AdService::IsAdsAllowed(AdType adType) {
    auto* manager = AdNetworksManager();
    return manager && manager->IsAdsAllowed(adType);
}

// Does not consult the manager, so it can be true while IsAdsAllowed still refuses a type, for
// instance before Initialize.
bool AdService::IsAdsEnabled() const {
    return AdsUtils::AdsEnabled();
}

// Call is pasted after the manager pointer and must name its argument checker, the parameter of
// the generated method. Without a manager the method does nothing and keeps nothing, so a veto has
// to be added after Initialize.
#define TN_FORWARD_CHECKER(Name, Call, Type)                                                                 \
    void AdService::Name(Type checker) {                                                                     \
        if (auto* manager = AdNetworksManager()) manager->Call;                                              \
    }

// Adds take the checker by value and move it on; removals take a reference, as they only need it
// for matching. The plain overloads differ by whether the predicate receives the ad type, while
// the named methods fix the type themselves.
TN_FORWARD_CHECKER(AddAdsAllowChecker, AddAdsAllowChecker(std::move(checker)),
                   TessorinSDK::AdNetworksManager::TypedAllowChecker)
TN_FORWARD_CHECKER(RemoveAdsAllowChecker, RemoveAdsAllowChecker(checker),
                   const TessorinSDK::AdNetworksManager::TypedAllowChecker&)
TN_FORWARD_CHECKER(AddAdsAllowChecker, AddAdsAllowChecker(std::move(checker)),
                   TessorinSDK::AdNetworksManager::AllowChecker)
TN_FORWARD_CHECKER(RemoveAdsAllowChecker, RemoveAdsAllowChecker(checker),
                   const TessorinSDK::AdNetworksManager::AllowChecker&)
TN_FORWARD_CHECKER(AddInterstitialAdsAllowChecker,
                   AddAdsAllowChecker(AdType::Interstitial, std::move(checker)),
                   TessorinSDK::AdNetworksManager::AllowChecker)
TN_FORWARD_CHECKER(AddRewardedAdsAllowChecker, AddAdsAllowChecker(AdType::Rewarded, std::move(checker)),
                   TessorinSDK::AdNetworksManager::AllowChecker)
TN_FORWARD_CHECKER(AddBannerAdsAllowChecker, AddAdsAllowChecker(AdType::Banner, std::move(checker)),
                   TessorinSDK::AdNetworksManager::AllowChecker)
TN_FORWARD_CHECKER(AddAudioAdsAllowChecker, AddAdsAllowChecker(AdType::Audio, std::move(checker)),
                   TessorinSDK::AdNetworksManager::AllowChecker)
TN_FORWARD_CHECKER(RemoveInterstitialAdsAllowChecker, RemoveAdsAllowChecker(AdType::Interstitial, checker),
                   const TessorinSDK::AdNetworksManager::AllowChecker&)
TN_FORWARD_CHECKER(RemoveRewardedAdsAllowChecker, RemoveAdsAllowChecker(AdType::Rewarded, checker),
                   const TessorinSDK::AdNetworksManager::AllowChecker&)
TN_FORWARD_CHECKER(RemoveBannerAdsAllowChecker, RemoveAdsAllowChecker(AdType::Banner, checker),
                   const TessorinSDK::AdNetworksManager::AllowChecker&)
TN_FORWARD_CHECKER(RemoveAudioAdsAllowChecker, RemoveAdsAllowChecker(AdType::Audio, checker),
                   const TessorinSDK::AdNetworksManager::AllowChecker&)

#undef TN_FORWARD_CHECKER

void AdService::OnAdsWatch() {
    // The service keeps its own time stamp, even with no manager; the manager then updates the
    // last-ad time it holds separately.
    _lastAdWatchTime = Engine::Time::RealtimeSinceStartup();
    if (auto* manager = AdNetworksManager()) manager->OnAdsWatch();
}

} // namespace TessorinSDK
