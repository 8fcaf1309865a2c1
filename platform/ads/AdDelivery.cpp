/*
 * Builds the ad stack step by step in a coroutine and passes application pause and resume on to
 * it. Initialize copies the settings and starts InitRoutine, which waits for each service in turn,
 * completes the unit ids, starts the mediation provider and only then creates the banner and
 * rewarded units. The order matters, since the provider and the units take their ids from the
 * shared settings when they are initialised. A resume is passed on after a short delay, a pause at
 * once.
 */
#include "ads/AdDelivery.h"

#include "Engine/GameObject.h"
#include "ads/AdMaxProvider.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdsCounters.h"
#include "ads/AdsLoaderAmazon.h"
#include "ads/AdsUtils.h"
#include "ads/Banner.h"
#include "ads/OnResumeAds.h"
#include "ads/RemoteAdUnitsInitializer.h"
#include "ads/RewardedVideo.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK::Ads {

namespace {

// Empty text counts as blank too, since the search then finds no character either.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// A tier list without one usable unit becomes the regular interstitial alone.
void SetInterIdentifiers(AdSettings& settings) {
    // One non-blank entry is enough to keep the whole list, blanks included. With {"", " "} and
    // the regular unit "A" the list becomes {"A"}, which also keeps AdMaxProvider out of its
    // dynamic mode.
    for (const auto& unit : settings.multiInterIdentifiers)
        if (!IsBlank(unit)) return;
    settings.multiInterIdentifiers = {settings.interIdentifier};
}

} // namespace

// Constructors and destructor are defined here because the unique_ptr members point to types that
// the header only forward-declares.
AdDelivery::AdDelivery() = default;

// Copies the base and the UI event only: the copy has default settings, no units and is not
// started, so it needs its own Initialize.
AdDelivery::AdDelivery(const AdDelivery& other) : Engine::Behaviour(other), _uiEvent(other._uiEvent) {}

AdDelivery::~AdDelivery() = default;

void AdDelivery::Awake() {
    // Before any provider subscribes, so the counters hear every SDK event first.
    _adsCounters = std::make_unique<AdsCounters>();
}

void AdDelivery::Initialize(const AdSettings& settings, AdNetworksManager* manager) {
    if (_isStarted) return;
    _isStarted = true;
    *_settings = settings;
    _manager = manager;
    // Created before the start-up routine runs, so a resume during start-up finds the object; the
    // checker below reads _isInitialised at the time of the call.
    _onResumeAds = std::make_unique<OnResumeAds>(_settings->isShowInterOnResume, [this] {
        if (_manager) _manager->ShowInterstitialStandard(nullptr);
    });
    _onResumeAds->AddAdsAllowChecker([this] { return _isInitialised; });
    StartCoroutine(InitRoutine());
}

Engine::Routine AdDelivery::InitRoutine() {
    auto apiReady = std::make_shared<const Engine::WaitUntil>(
        [] { return TessorinMeta::GetServiceStatic<APIService>() != nullptr; });
    co_yield apiReady;
    auto gettersDone = std::make_shared<const Engine::WaitUntil>([] {
        auto* users = TessorinMeta::GetServiceStatic<UserService>();
        return users && users->IsGettersDone();
    });
    co_yield gettersDone;

    auto* units = GetGameObject()->GetComponent<RemoteAdUnitsInitializer>();
    if (!units) units = GetGameObject()->AddComponent<RemoteAdUnitsInitializer>();
    auto* api = TessorinMeta::GetServiceStatic<APIService>();
    units->Initialise(api ? api->TessorinApi() : nullptr);
    // The engine reference notices when the component is destroyed, and the wait then ends instead
    // of blocking start-up for good.
    Engine::Ref<RemoteAdUnitsInitializer> unitsRef(units);
    auto idsReady = std::make_shared<const Engine::WaitUntil>(
        [unitsRef] { return !unitsRef || unitsRef->IsInitialised(); });
    co_yield idsReady;
    if (unitsRef) unitsRef->ApplySettings(*_settings);
    // Has to follow ApplySettings, because the fallback copies the interstitial id as it stands at
    // this point.
    SetInterIdentifiers(*_settings);
    Externals::MediationSdk::SetVerboseLogging(false);

    auto consentSet = std::make_shared<const Engine::WaitUntil>([] {
        auto* users = TessorinMeta::GetServiceStatic<UserService>();
        return users && users->IsConsentSet();
    });
    co_yield consentSet;
    auto* users = TessorinMeta::GetServiceStatic<UserService>();
    _adMaxProvider = std::make_unique<AdMaxProvider>();
    // The opt-out is handed over before Initialize, which is what starts the mediation SDK.
    _adMaxProvider->SetDoNotSell(users && users->IsCPPAOptedOut());
    const auto& s = *_settings;
    // No runner: the rewarded unit paces its own retries.
    _adLoader = std::make_unique<AdsLoaderAmazon>(s.amazonAppId, s.amazonBannerSlotId,
                                                  s.amazonInterstitialSlotId, s.amazonRewardedVideoSlotId);
    _adMaxProvider->Initialize(_settings, nullptr, this, _uiEvent);
    auto providerReady = std::make_shared<const Engine::WaitUntil>(
        [this] { return _adMaxProvider && _adMaxProvider->IsInitialized(); });
    co_yield providerReady;

    _banner = std::make_unique<Banner>();
    // The callbacks use _adLoader through this, so the loader has to exist before either unit is
    // initialised.
    _banner->WithCustomCreateAction(
        [this](const std::string& unit, Externals::MediationBannerConfiguration configuration) {
            _adLoader->CreateBanner(unit, configuration);
        });
    _rewardedVideo = std::make_unique<RewardedVideo>(s.interStandardAdbreakTime,
                                                     s.interStandardAdbreakStartCount, _uiEvent);
    _rewardedVideo->WithCustomLoader([this](const std::string& unit) { _adLoader->LoadRewardedAd(unit); });
    _adsCounters->Init();
    _banner->Init(s.bannerIdentifier, s.isShowBannerOnInit, _manager);
    _rewardedVideo->Initialise(s.rewardedIdentifier);
    // Set last, so IsInitialised is true only once both units are built and initialised.
    _isInitialised = true;
}

void AdDelivery::OnApplicationPause(bool paused) {
    if (paused) {
        OnPause(true);
        return;
    }
    // A second resume restarts the delay: resumes at 0.0 s and 0.1 s give one OnPause(false), not
    // before 0.4 s.
    if (_resume) StopCoroutine(_resume);
    _resume = StartCoroutine(ResumeRoutine());
}

Engine::Routine AdDelivery::ResumeRoutine() {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(kResumeDelay);
    co_yield wait;
    // Cleared first, so a later resume does not try to stop a routine that has already run its
    // course.
    _resume = Engine::Coroutine();
    OnPause(false);
}

// May run at any stage of start-up, hence the null checks; the session end is reported on pause
// only.
void AdDelivery::OnPause(bool isPause) {
    if (_banner) _banner->OnPause(isPause);
    if (_adMaxProvider) _adMaxProvider->OnPause(isPause);
    if (_rewardedVideo) _rewardedVideo->OnPause(isPause);
    if (_adsCounters) _adsCounters->OnPause(isPause);
    if (_onResumeAds) _onResumeAds->OnPause(isPause, this);
    if (isPause) AdsUtils::OnSessionEnd();
}

} // namespace TessorinSDK::Ads
