/*
 * Runs the ads of a game from start-up to reporting. Initialize creates two providers and starts
 * coroutines that poll until the services, unit ids, consent and both providers are ready, then
 * build the banner and rewarded units and connect the caller's callbacks. Show requests pass
 * through the same gates first: start-up finished, allow checkers, time since the last ad and
 * readiness. Interstitials then go to the Max provider, rewarded videos and banners to their own
 * objects. Session counters, created on demand, supply the show counts that pick the delay, and
 * revenue and click events end in analytics together with the provider's impression statistics.
 */
#include "ads/AdNetworksManager.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Input.h"
#include "Externals/AdNetworkSettings.h"
#include "Externals/MediationSdk.h"
#include "ads/AdAdmobProvider.h"
#include "ads/AdMaxProvider.h"
#include "ads/AdsCounters.h"
#include "ads/AdsLoaderAmazon.h"
#include "ads/AdsUtils.h"
#include "ads/AppOpenAds.h"
#include "ads/Banner.h"
#include "ads/OnResumeAds.h"
#include "ads/RemoteAdUnitsInitializer.h"
#include "ads/RewardedVideo.h"
#include "ads/VungleFpdIntegration.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

using Ads::InitialisationStatus;

namespace {

// An empty string counts as blank too, because the search finds no character outside the set. So
// "" and " \t" are blank, while " a" is not.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// Looked up on each call and not cached, because the start-up coroutines poll it until the service
// exists. Null means "not there yet", and callers must check for it.
APIService* Api() {
    return TessorinMeta::GetServiceStatic<APIService>();
}

UserService* Users() {
    return TessorinMeta::GetServiceStatic<UserService>();
}

// Erases only the first equal entry and returns at once, since the erase invalidates the iterator.
// A checker added twice must be removed twice: removing A from [A, B, A] leaves [B, A]. A null
// list or an unknown item changes nothing.
template <class List, class Item> void RemoveOne(List* list, const Item& item) {
    if (!list) return;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (*it == item) {
            list->erase(it);
            return;
        }
}

// True when no checker objects: a null or empty list allows, and empty callables are skipped. The
// first checker to answer false ends the round, so later ones are not asked and must not rely on
// being called.
template <class List, class... Args> bool AllHold(const List* list, Args... args) {
    if (!list) return true;
    // A copy: a checker may add or remove checkers while it is asked. The few a game has are
    // copied on the stack (a checker's copy shares its callable), since the question is asked
    // every frame and would otherwise ask the heap every time.
    constexpr size_t kOnStack = 16;
    if (list->size() > kOnStack) {
        const List copy = *list;
        for (const auto& checker : copy)
            if (checker && !checker(args...)) return false;
        return true;
    }
    // The count is taken before any checker runs, so the round covers the list as it was at the
    // start. With 3 checkers, one that adds a fourth still leaves this loop at 3, and the new one
    // is asked next time. A list of 17 takes the heap copy above instead.
    std::array<typename List::value_type, kOnStack> copy;
    const size_t count = list->size();
    std::copy(list->begin(), list->end(), copy.begin());
    for (size_t i = 0; i < count; ++i)
        if (copy[i] && !copy[i](args...)) return false;
    return true;
}

} // namespace

AdNetworksManager::AdNetworksManager() = default;

// The copy starts without counters: it makes its own when it wakes.
AdNetworksManager::AdNetworksManager(const AdNetworksManager& other)
    : Engine::Behaviour(other), _uiEvent(other._uiEvent), appOpenAds(other.appOpenAds),
      makeMaxProvider(other.makeMaxProvider), makeAdmobProvider(other.makeAdmobProvider) {}

AdNetworksManager::~AdNetworksManager() = default;

// Before the providers subscribe to the mediation SDK, so the counting runs before their handlers.
void AdNetworksManager::Awake() {
    Counters();
}

// Creates the counters on first use, even though the method is const. A template object gets null
// and never owns counters, so callers test the result. A manager with no object at all does get
// them.
Ads::AdsCounters* AdNetworksManager::Counters() const {
    if (_adsCounters) return _adsCounters.get();
    const Engine::GameObject* object = GetGameObject();
    if (object && object->IsTemplate()) return nullptr;
    _adsCounters = std::make_unique<Ads::AdsCounters>();
    return _adsCounters.get();
}

// --- start-up ---

void AdNetworksManager::Initialize(const AdSettings& newSettings, ShowCallback onAdShow,
                                   AdCallback onAdDisplayed, AdCallback onAdClicked, AdCallback onAdHidden) {
    // Copies the settings, so later changes by the caller don't reach the manager. The overload
    // below shares the caller's object instead, and start-up writes unit ids into it.
    Initialize(std::make_shared<AdSettings>(newSettings), std::move(onAdShow), std::move(onAdDisplayed),
               std::move(onAdClicked), std::move(onAdHidden));
}

void AdNetworksManager::Initialize(std::shared_ptr<AdSettings> newSettings, ShowCallback onAdShow,
                                   AdCallback onAdDisplayed, AdCallback onAdClicked, AdCallback onAdHidden) {
    // A manager without an object never woke: its counters subscribe before the providers too.
    Counters();
    // Null settings become a default object, so the coroutines started below can dereference
    // settings without a check.
    settings = newSettings ? std::move(newSettings) : std::make_shared<AdSettings>();
    _adAdmobProvider = makeAdmobProvider ? makeAdmobProvider() : std::make_unique<AdAdmobProvider>();
    _adMaxProvider = makeMaxProvider ? makeMaxProvider() : std::make_unique<AdMaxProvider>();
    StartCoroutine(WaitForUserServiceInitialization());
    StartCoroutine(StartVungleFpdIntegration());
    if (initialisationStatus != InitialisationStatus::NOT_INITIALISED) return;
    // An ad on resume is an ordinary standard interstitial with no completion callback, so it
    // passes the same delay and allow gates as one requested by the game.
    _onResumeAds = std::make_unique<Ads::OnResumeAds>(settings->isShowInterOnResume,
                                                      [this] { ShowInterstitialStandard(nullptr); });
    // OnResumeAds exists before start-up has finished, so this checker refuses until the status is
    // INITIALISED.
    _onResumeAds->AddAdsAllowChecker(
        [this] { return initialisationStatus == InitialisationStatus::INITIALISED; });
    StartCoroutine(InitRoutine(std::move(onAdShow), std::move(onAdDisplayed), std::move(onAdClicked),
                               std::move(onAdHidden)));
}

// The callbacks are taken by value so that the coroutine frame owns them. The routine outlives the
// Initialize call that starts it, and references would dangle after the first wait. The waits are
// in order of dependency, and one that is never met leaves the status at IN_PROGRESS.
Engine::Routine AdNetworksManager::InitRoutine(ShowCallback onAdShow, AdCallback onAdDisplayed,
                                               AdCallback onAdClicked, AdCallback onAdHidden) {
    initialisationStatus = InitialisationStatus::IN_PROGRESS;
    auto apiReady = std::make_shared<const Engine::WaitUntil>([this] { return IsApiServiceReady(); });
    co_yield apiReady;
    auto gettersDone = std::make_shared<const Engine::WaitUntil>([this] { return IsIdentifiersDone(); });
    co_yield gettersDone;

    // Start, wait, apply: the ids are written into the settings only once the initializer reports
    // it is done. SetInterIdentifiers must come after that, because its fallback copies
    // interIdentifier, which should be the applied value.
    StartUnitIds();
    auto idsReady = std::make_shared<const Engine::WaitUntil>([this] { return IsUnitIdsReady(); });
    co_yield idsReady;
    ApplyUnitIds(*settings);
    SetInterIdentifiers(*settings);
    // Started before the providers are up, which works because ShowingEarlyInter does its own
    // waiting for initialisation and a ready ad. The flag limits it to one timer per manager.
    if (settings->earlyInterEnabled && settings->interEarlyIsShowByTimer && !_earlyTimerStarted) {
        _earlyTimerStarted = true;
        StartCoroutine(ShowingEarlyInter(static_cast<float>(settings->interEarlyDelay)));
    }
    Externals::MediationSdk::SetVerboseLogging(false);

    auto consentSet = std::make_shared<const Engine::WaitUntil>([this] { return IsConsentSet(); });
    co_yield consentSet;
    // Read only after the consent wait and handed to both providers before their Initialize calls,
    // so they know the opt-out before they begin. Moving it below those calls would let them start
    // without it.
    const bool optedOut = IsCcpaOptedOut();
    _adMaxProvider->SetDoNotSell(optedOut);
    _adAdmobProvider->SetDoNotSell(optedOut);
    const auto& s = *settings;
    // No runner: the rewarded unit paces its own retries.
    adLoader = std::make_unique<Ads::AdsLoaderAmazon>(
        s.amazonAppId, s.amazonBannerSlotId, s.amazonInterstitialSlotId, s.amazonRewardedVideoSlotId);
    SetDataProcessingOptions({"LDU"}, 0, 0);
    // Both providers keep this predicate, not a result. It runs the checkers each time it is
    // called, so checkers added after start-up also count.
    auto allow = [this](AdType type) { return IsAdsAllowed(type); };
    _adMaxProvider->Initialize(settings, allow, this, _uiEvent);
    _adAdmobProvider->Initialize(settings, allow, this, _uiEvent);
    auto maxReady =
        std::make_shared<const Engine::WaitUntil>([this] { return _adMaxProvider->IsInitialized(); });
    co_yield maxReady;
    auto admobReady =
        std::make_shared<const Engine::WaitUntil>([this] { return _adAdmobProvider->IsInitialized(); });
    co_yield admobReady;

    // The banner and rewarded units are built only after both providers are initialised. Until
    // then these members are null, which is why OnPause and the rewarded methods test them.
    Banner = std::make_unique<Ads::Banner>();
    Banner->WitCustomCondition([this] { return IsBannerAllowed() && IsAdsAllowed(AdType::Banner); });
    Banner->WithCustomCreateAction(
        [this](const std::string& unit, Externals::MediationBannerConfiguration configuration) {
            adLoader->CreateBanner(unit, configuration);
        });
    // The manager's OnBannerShow is read when the event arrives, so a listener assigned after
    // start-up still hears it.
    Banner->OnBannerShow = [this](bool shown) {
        if (OnBannerShow) OnBannerShow(shown);
    };
    RewardedVideo = std::make_unique<Ads::RewardedVideo>(s.interStandardAdbreakTime,
                                                         s.interStandardAdbreakStartCount, _uiEvent);
    RewardedVideo->WithCondition([this] { return IsAdsAllowed(AdType::Rewarded); });
    RewardedVideo->WithCustomLoader([this](const std::string& unit) { adLoader->LoadRewardedAd(unit); });
    if (auto* counters = Counters()) counters->Init();
    Banner->Init(s.bannerIdentifier, s.isShowBannerOnInit, this);
    RewardedVideo->Initialise(s.rewardedIdentifier);

    auto& max = *_adMaxProvider;
    max.OnInterstitialShow += [onAdShow](bool shown) {
        if (onAdShow) onAdShow(AdType::Interstitial, shown);
    };
    // Makes a handler that holds its own copy of the callback, since the handler outlives this
    // routine. It drops the unit id and adds the ad type. The callback is copied and not moved
    // because the rewarded handlers below need it again.
    auto forward = [](const AdCallback& callback) {
        return [callback](const std::string&, const AdInfo& info) {
            if (callback) callback(AdType::Interstitial, info);
        };
    };
    max.OnInterstitialDisplayed += forward(onAdDisplayed);
    max.OnInterstitialClicked += forward(onAdClicked);
    max.OnInterstitialHidden += forward(onAdHidden);
    max.OnAdRevenuePaid +=
        [this](const std::string& unit, const AdInfo& info) { OnAdRevenuePaid(unit, info); };
    max.OnAdClicked += [this](const std::string& unit, const AdInfo& info) { OnAdClicked(unit, info); };

    RewardedVideo->OnAdShow = [onAdShow](bool shown) {
        if (onAdShow) onAdShow(AdType::Rewarded, shown);
    };
    auto rewarded = [](const AdCallback& callback) {
        return [callback](const std::string&, const AdInfo& info) {
            if (callback) callback(AdType::Rewarded, info);
        };
    };
    RewardedVideo->OnAdDisplayed = rewarded(onAdDisplayed);
    RewardedVideo->OnAdClicked = rewarded(onAdClicked);
    RewardedVideo->OnAdHidden = rewarded(onAdHidden);
    // Must stay last. GetAdStatus, ShowBanner and others dereference Banner, RewardedVideo or the
    // provider after checking only IsInitialised(), so everything they touch has to exist and be
    // wired by now.
    initialisationStatus = InitialisationStatus::INITIALISED;
}

// Passes the user id and consent to the providers, which needs the user service, both initialised
// providers and a completed API status. It runs beside InitRoutine, so the provider pointers are
// tested inside the waits.
Engine::Routine AdNetworksManager::WaitForUserServiceInitialization() {
    auto usersReady = std::make_shared<const Engine::WaitUntil>([] { return Users() != nullptr; });
    co_yield usersReady;
    auto maxReady = std::make_shared<const Engine::WaitUntil>(
        [this] { return _adMaxProvider && _adMaxProvider->IsInitialized(); });
    co_yield maxReady;
    auto admobReady = std::make_shared<const Engine::WaitUntil>(
        [this] { return _adAdmobProvider && _adAdmobProvider->IsInitialized(); });
    co_yield admobReady;
    auto apiReady = std::make_shared<const Engine::WaitUntil>([] { return Api() != nullptr; });
    co_yield apiReady;
    auto statusDone = std::make_shared<const Engine::WaitUntil>([] {
        auto* api = Api();
        auto* client = api ? api->TessorinApi() : nullptr;
        return client && client->IsStatusComplete();
    });
    co_yield statusDone;
    // Fetched again after the waits, as the pointer seen by the first one was not kept. With no
    // service nothing is sent, and a user without an id is passed as an empty string.
    auto* users = Users();
    if (!users) co_return;
    const bool consent = users->HasUserConsent();
    const std::string userId = users->UserId().value_or("");
    _adMaxProvider->SetUser(userId);
    _adMaxProvider->SetConsent(consent);
    _adAdmobProvider->SetUser(userId);
    _adAdmobProvider->SetConsent(consent);
}

// Ends at once when the setting is off. Otherwise the integration is created only after the API
// status is complete, because the data handed to it comes from the API service.
Engine::Routine AdNetworksManager::StartVungleFpdIntegration() {
    if (!settings->isVungleFpdEnabled) co_return;
    auto apiReady = std::make_shared<const Engine::WaitUntil>([] { return Api() != nullptr; });
    co_yield apiReady;
    auto statusDone = std::make_shared<const Engine::WaitUntil>([] {
        auto* api = Api();
        auto* client = api ? api->TessorinApi() : nullptr;
        return client && client->IsStatusComplete();
    });
    co_yield statusDone;
    _vungleFpd = std::make_unique<Ads::VungleFpdIntegration>();
    if (auto* api = Api()) _vungleFpd->SetData(api->LFTString());
}

// One unit that isn't blank is enough to keep the list exactly as it is, blanks included. Only a
// list that is empty or wholly blank is replaced: {"", " "} becomes {interIdentifier}, while {"",
// "unitB"} stays unchanged.
void AdNetworksManager::SetInterIdentifiers(AdSettings& s) {
    for (const auto& unit : s.multiInterIdentifiers)
        if (!IsBlank(unit)) return;
    s.multiInterIdentifiers = {s.interIdentifier};
}

bool AdNetworksManager::IsApiServiceReady() {
    return Api() != nullptr;
}

// A missing user service means "not yet" here and in IsConsentSet, so start-up keeps polling and
// does not fail.
bool AdNetworksManager::IsIdentifiersDone() {
    auto* users = Users();
    return users && users->IsGettersDone();
}

bool AdNetworksManager::IsConsentSet() {
    auto* users = Users();
    return users && users->IsConsentSet();
}

bool AdNetworksManager::IsCcpaOptedOut() {
    auto* users = Users();
    return users && users->IsCPPAOptedOut();
}

// Reuses a component already on the object, so one placed there in advance is kept and no second
// one is added. The manager must have a game object by this point, since it is dereferenced
// without a check.
void AdNetworksManager::StartUnitIds() {
    auto* units = GetGameObject()->GetComponent<Ads::RemoteAdUnitsInitializer>();
    if (!units) units = GetGameObject()->AddComponent<Ads::RemoteAdUnitsInitializer>();
    auto* api = Api();
    units->Initialise(api ? api->TessorinApi() : nullptr);
}

// With no initializer component there is nothing to wait for, so this answers true and start-up
// goes on with the ids already in the settings.
bool AdNetworksManager::IsUnitIdsReady() {
    auto* units = GetGameObject()->GetComponent<Ads::RemoteAdUnitsInitializer>();
    return !units || units->IsInitialised();
}

void AdNetworksManager::ApplyUnitIds(AdSettings& s) {
    if (auto* units = GetGameObject()->GetComponent<Ads::RemoteAdUnitsInitializer>()) units->ApplySettings(s);
}

// Holds the banner back while an app-open ad is showing or a cold start is still awaited. An
// assigned appOpenAds takes precedence over the component found on the root, and if neither exists
// the banner is allowed.
bool AdNetworksManager::IsBannerAllowed() const {
    const IAppOpenAds* ads = appOpenAds;
    if (!ads) {
        auto* root = TessorinMeta::Instance();
        ads = root ? root->GetMetaComponent<AppOpenAds>() : nullptr;
    }
    return !ads || (!ads->IsShowing() && !ads->IsWaitingColdStart());
}

void AdNetworksManager::OnApplicationPause(bool paused) {
    if (paused) {
        OnPause(true);
        return;
    }
    // A pause is passed on at once, but a resume only after kResumeDelay. A second resume within
    // that time restarts the wait, so the parts get one OnPause(false) and not two.
    if (_resume) StopCoroutine(_resume);
    _resume = StartCoroutine(ResumeRoutine());
}

Engine::Routine AdNetworksManager::ResumeRoutine() {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(kResumeDelay);
    co_yield wait;
    // Cleared before the parts are told, so that the next resume does not try to stop a coroutine
    // that has already run out.
    _resume = Engine::Coroutine();
    OnPause(false);
}

// Can arrive before start-up has finished, hence the null checks. It reads _adsCounters directly
// and not through Counters(), so a pause does not create counters as a side effect. A pause also
// ends the ads session.
void AdNetworksManager::OnPause(bool isPause) {
    if (Banner) Banner->OnPause(isPause);
    if (_adMaxProvider) _adMaxProvider->OnPause(isPause);
    if (RewardedVideo) RewardedVideo->OnPause(isPause);
    if (_adsCounters) _adsCounters->OnPause(isPause);
    if (_onResumeAds) _onResumeAds->OnPause(isPause, this);
    if (isPause) AdsUtils::OnSessionEnd();
}

// --- allow rules ---

void AdNetworksManager::AddAdsAllowChecker(AllowChecker checker) {
    // The list is made with the first checker. A null list counts as "no objection", so a game
    // without checkers has no restrictions.
    if (!_isAdsAllowedGenericList) _isAdsAllowedGenericList = std::make_unique<std::vector<AllowChecker>>();
    _isAdsAllowedGenericList->push_back(std::move(checker));
}

void AdNetworksManager::RemoveAdsAllowChecker(const AllowChecker& checker) {
    RemoveOne(_isAdsAllowedGenericList.get(), checker);
}

void AdNetworksManager::AddAdsAllowChecker(TypedAllowChecker checker) {
    if (!_isAdsAllowedPerAdTypeList)
        _isAdsAllowedPerAdTypeList = std::make_unique<std::vector<TypedAllowChecker>>();
    _isAdsAllowedPerAdTypeList->push_back(std::move(checker));
}

void AdNetworksManager::RemoveAdsAllowChecker(const TypedAllowChecker& checker) {
    RemoveOne(_isAdsAllowedPerAdTypeList.get(), checker);
}

void AdNetworksManager::AddAdsAllowChecker(AdType adType, AllowChecker checker) {
    if (!_isAdsAllowedByTypeDict)
        _isAdsAllowedByTypeDict = std::make_unique<std::map<AdType, std::vector<AllowChecker>>>();
    (*_isAdsAllowedByTypeDict)[adType].push_back(std::move(checker));
}

// Removing the last checker leaves an empty list under the type. That is harmless:
// AllowCheckerCount gives 0 and IsAdsAllowed treats it as allowed.
void AdNetworksManager::RemoveAdsAllowChecker(AdType adType, const AllowChecker& checker) {
    if (!_isAdsAllowedByTypeDict) return;
    auto found = _isAdsAllowedByTypeDict->find(adType);
    if (found != _isAdsAllowedByTypeDict->end()) RemoveOne(&found->second, checker);
}

size_t AdNetworksManager::AllowCheckerCount(AdType adType) const {
    if (!_isAdsAllowedByTypeDict) return 0;
    auto found = _isAdsAllowedByTypeDict->find(adType);
    return found == _isAdsAllowedByTypeDict->end() ? 0 : found->second.size();
}

size_t AdNetworksManager::TypedAllowCheckerCount() const {
    return _isAdsAllowedPerAdTypeList ? _isAdsAllowedPerAdTypeList->size() : 0;
}

// All three sets must agree: checkers given the type, general checkers, and those registered for
// this type. If a checker registered for Interstitial answers false while the others hold,
// interstitials are refused but banners remain allowed.
bool AdNetworksManager::IsAdsAllowed(AdType adType) {
    if (!AllHold(_isAdsAllowedPerAdTypeList.get(), adType)) return false;
    if (!AllHold(_isAdsAllowedGenericList.get())) return false;
    if (_isAdsAllowedByTypeDict) {
        auto found = _isAdsAllowedByTypeDict->find(adType);
        if (found != _isAdsAllowedByTypeDict->end() && !AllHold(&found->second)) return false;
    }
    return true;
}

// The unit objects are read only after the initialisation check, as they are null before it. A
// type other than rewarded video or banner gives NOT_INITIALIZED even after start-up.
AdStatus AdNetworksManager::GetAdStatus(AdUnitType type) const {
    if (!IsInitialised()) return AdStatus::NOT_INITIALIZED;
    if (type == AdUnitType::rewarded_video) return RewardedVideo->Status;
    if (type == AdUnitType::banner) return Banner->Status;
    return AdStatus::NOT_INITIALIZED;
}

// --- interstitials ---

bool AdNetworksManager::IsCanShowInterstitial(InterNames inter) {
    // EARLY passes the same delay twice, so its show count doesn't alter the wait. STANDARD and
    // OTHER share the standard pair of delays.
    const auto& s = *settings;
    switch (inter) {
    case InterNames::EARLY:
        return IsCanShowInterstitial(inter, s.interEarlyDelay, s.interEarlyDelay);
    case InterNames::MIDGAME:
        return IsCanShowInterstitial(inter, s.interMidgameDelayFirst, s.interMidgameDelay);
    case InterNames::STANDARD:
    case InterNames::OTHER:
        break;
    }
    return IsCanShowInterstitial(inter, s.interStandardDelayFirst, s.interStandardDelay);
}

// The first show of a kind in a session waits delayFirst and later ones delayStd, both measured
// from the last ad displayed. With delayFirst 60 and delayStd 30, at 45 seconds a kind with no
// shows is refused, while one already shown passes this step.
bool AdNetworksManager::IsCanShowInterstitial(InterNames inter, int delayFirst, int delayStd) {
    if (!IsInitialised() || !IsAdsAllowed(AdType::Interstitial)) return false;
    const float since = Ads::AdsCounters::SecondsSinceLastAdsDisplayed();
    Ads::AdsCounters* counters = Counters();
    if (!counters) return false;
    const int shows = counters->Get(inter, Ads::AdsCounters::KEY_SHOW).ValueSession();
    // A floor for each kind, whatever its own delays: even a custom delay of 0 cannot pass until
    // TIME_CHECK_AFTER_INTER has elapsed.
    if (since < TIME_CHECK_AFTER_INTER) return false;
    if (since < static_cast<float>(shows > 0 ? delayStd : delayFirst)) return false;
    if (!_adMaxProvider->IsAdReady(AdType::Interstitial)) return false;
    // The early interstitial has further conditions: it must be enabled, not paused, allowed by
    // its own conditions, and the first ad of the session.
    if (inter != InterNames::EARLY) return true;
    return settings->earlyInterEnabled && !InterEarlyTimerPaused && IsEarlyAllowedByConditions() &&
           shows <= 0 && !counters->IsAdsAlreadyShownInSession();
}

// This and the other show methods read settings before any gate is checked, so Initialize must
// have been called first.
void AdNetworksManager::ShowInterstitialEarly(std::function<void()> callback) {
    ShowInterstitialInternal(InterNames::EARLY, PLACEMENT_EARLY, settings->interEarlyAdbreakTime,
                             settings->interEarlyAdbreakStartCount, std::move(callback));
}

void AdNetworksManager::ShowInterstitialMidgame(std::function<void()> callback) {
    ShowInterstitialInternal(InterNames::MIDGAME, PLACEMENT_MIDGAME, settings->interMidgameAdbreakTime,
                             settings->interMidgameAdbreakStartCount, std::move(callback));
}

void AdNetworksManager::ShowInterstitialStandard(std::function<void()> callback) {
    ShowInterstitialInternal(InterNames::STANDARD, PLACEMENT_STANDARD, settings->interStandardAdbreakTime,
                             settings->interStandardAdbreakStartCount, std::move(callback));
}

void AdNetworksManager::ShowInterstitial(InterNames inter, std::function<void()> callback) {
    switch (inter) {
    case InterNames::EARLY:
        return ShowInterstitialEarly(std::move(callback));
    case InterNames::MIDGAME:
        return ShowInterstitialMidgame(std::move(callback));
    case InterNames::STANDARD:
        return ShowInterstitialStandard(std::move(callback));
    case InterNames::OTHER:
        break;
    }
    // OTHER has no ad break values of its own. It is logged as a misuse but still shown as a
    // standard interstitial, so the callback isn't lost.
    Engine::Debug::LogError("Please call ShowInterstitialCustom(...) instead of ShowInterstitial(OTHER)");
    ShowInterstitialStandard(std::move(callback));
}

void AdNetworksManager::ShowInterstitialWithCustomPlacement(InterNames inter, const std::string& placement,
                                                            std::function<void()> callback) {
    // Only the placement name differs from the plain show methods; the ad break values and delays
    // still follow the kind. OTHER shows nothing here and just runs the callback.
    const auto& s = *settings;
    switch (inter) {
    case InterNames::EARLY:
        return ShowInterstitialInternal(inter, placement, s.interEarlyAdbreakTime,
                                        s.interEarlyAdbreakStartCount, std::move(callback));
    case InterNames::MIDGAME:
        return ShowInterstitialInternal(inter, placement, s.interMidgameAdbreakTime,
                                        s.interMidgameAdbreakStartCount, std::move(callback));
    case InterNames::STANDARD:
        return ShowInterstitialInternal(inter, placement, s.interStandardAdbreakTime,
                                        s.interStandardAdbreakStartCount, std::move(callback));
    case InterNames::OTHER:
        break;
    }
    if (callback) callback();
}

// The callback means "carry on", not "an ad was shown". It runs at once on a refusal and otherwise
// when the provider reports, and the provider's result is dropped.
void AdNetworksManager::ShowInterstitialInternal(InterNames inter, const std::string& placement,
                                                 float adbreakTime, int adbreakCount,
                                                 std::function<void()> callback) {
    if (!IsCanShowInterstitial(inter)) {
        if (callback) callback();
        return;
    }
    // Counters() needs no null check here, because IsCanShowInterstitial has already refused when
    // there are none. The kind is recorded before the provider is asked to show.
    Counters()->SetLastInterData(inter);
    _adMaxProvider->ShowInterstitial(
        [callback = std::move(callback)](bool) {
            if (callback) callback();
        },
        placement, adbreakTime, adbreakCount);
}

void AdNetworksManager::ShowInterstitialCustom(std::function<void()> callback, const std::string& placement,
                                               int delayFirst, int delay, float adbreakTime, int adbreakCount,
                                               bool isForced) {
    // Each -1 stands for the standard setting and is replaced separately: delayFirst -1 with delay
    // 10 keeps the standard first delay but uses 10 afterwards. A forced show skips
    // IsCanShowInterstitial, and with it the delays, allow checkers and readiness test.
    const auto& s = *settings;
    if (delayFirst == -1) delayFirst = s.interStandardDelayFirst;
    if (delay == -1) delay = s.interStandardDelay;
    if (adbreakTime == -1.0f) adbreakTime = s.interStandardAdbreakTime;
    if (adbreakCount == -1) adbreakCount = s.interStandardAdbreakStartCount;
    // A forced show still needs the provider, which only exists once started.
    if (!_adMaxProvider || !(isForced || IsCanShowInterstitial(InterNames::OTHER, delayFirst, delay))) return;
    _adMaxProvider->ShowInterstitial(
        [callback = std::move(callback)](bool) {
            if (callback) callback();
        },
        placement, adbreakTime, adbreakCount);
}

bool AdNetworksManager::IsShowingInterstitial() const {
    return IsInitialised() && _adMaxProvider->IsInterstitialShowing();
}

void AdNetworksManager::IncrementShowCounter(InterNames inter) {
    if (auto* counters = Counters()) counters->Get(inter, Ads::AdsCounters::KEY_SHOW).Add();
}

int AdNetworksManager::ShowCounter(InterNames inter) const {
    auto* counters = Counters();
    return counters ? counters->Get(inter, Ads::AdsCounters::KEY_SHOW).ValueSession() : 0;
}

void AdNetworksManager::OnAdsWatch() {
    Ads::AdsCounters::SetAdsDisplayed();
}

// --- the early interstitial ---

void AdNetworksManager::EarlyAddAllowedCondition(AllowChecker condition) {
    if (!_earlyConditions) _earlyConditions = std::make_unique<std::vector<AllowChecker>>();
    _earlyConditions->push_back(std::move(condition));
}

void AdNetworksManager::EarlyRemoveAllowedCondition(const AllowChecker& condition) {
    RemoveOne(_earlyConditions.get(), condition);
}

size_t AdNetworksManager::EarlyConditionCount() const {
    return _earlyConditions ? _earlyConditions->size() : 0;
}

// The pause flag overrides the conditions, which aren't asked while it is set. With no conditions
// registered, only the flag matters.
bool AdNetworksManager::IsEarlyAllowedByConditions() const {
    if (InterEarlyTimerPaused) return false;
    return AllHold(_earlyConditions.get());
}

bool AdNetworksManager::IsInterEarlyShowedAlready() const {
    auto* counters = Counters();
    return counters && counters->Get(PLACEMENT_EARLY, Ads::AdsCounters::KEY_SHOW).ValueSession() > 0;
}

// Makes a single attempt at the early interstitial. The waits run in order, and the first must
// stay in front because the second dereferences the provider.
Engine::Routine AdNetworksManager::ShowingEarlyInter(float delay) {
    auto initialised = std::make_shared<const Engine::WaitUntil>([this] { return IsInitialised(); });
    co_yield initialised;
    auto ready = std::make_shared<const Engine::WaitUntil>(
        [this] { return _adMaxProvider->IsAdReady(AdType::Interstitial); });
    co_yield ready;
    // Strictly more than the delay. IsCanShowInterstitial refuses only below the same setting, so
    // once this wait has passed, that check does not hold the ad back unless another ad is
    // displayed meanwhile.
    auto delayPassed = std::make_shared<const Engine::WaitUntil>(
        [delay] { return Ads::AdsCounters::SecondsSinceLastAdsDisplayed() > delay; });
    co_yield delayPassed;
    // Noted before the wait, because afterwards the conditions hold in either case. If they held
    // from the start, the routine adds kEarlyTimerWait in real time; if it had to wait for them,
    // it goes straight to the two frames.
    const bool heldAtOnce = IsEarlyAllowedByConditions();
    auto conditions =
        std::make_shared<const Engine::WaitUntil>([this] { return IsEarlyAllowedByConditions(); });
    co_yield conditions;
    if (heldAtOnce) {
        auto settle = std::make_shared<const Engine::WaitForSecondsRealtime>(kEarlyTimerWait);
        co_yield settle;
    }
    auto twoFrames = std::make_shared<const Engine::WaitForFrames>(2);
    co_yield twoFrames;
    // Another ad may have been shown during the waits, in which case the early one is dropped.
    // ShowInterstitialEarly then checks all its gates again.
    if (auto* counters = Counters(); counters && !counters->IsAdsAlreadyShownInSession())
        ShowInterstitialEarly(nullptr);
}

// --- rewarded ---

bool AdNetworksManager::RewardedVideoLoaded() {
    return RewardedVideo && RewardedVideo->IsLoaded();
}

// Refuses until start-up is done, within kRewardedCallGap of the last accepted call, within
// kRewardedAfterAd seconds of any displayed ad, and when no video is loaded.
bool AdNetworksManager::IsCanShowRewarded() {
    if (!IsInitialised()) return false;
    // The minimum time stands for "never": subtracting it would overflow.
    if (_timeCallRewarded != Engine::Clock::TimePoint::min() &&
        Engine::Clock::Current().UtcNow() - _timeCallRewarded <
            std::chrono::duration<double>(kRewardedCallGap))
        return false;
    if (Ads::AdsCounters::SecondsSinceLastAdsDisplayed() < kRewardedAfterAd) return false;
    return RewardedVideo && RewardedVideo->IsLoaded();
}

void AdNetworksManager::ShowRewardedVideo(RewardedCallback callback, const std::string& placement,
                                          bool withAdbreakSpinner, bool isForceSpinner) {
    if (!IsCanShowRewarded()) {
        if (callback) callback(RewardedVideoResponce::NOT_READY, "");
        return;
    }
    // Stamped when the call is accepted, before the video starts, so a quick second tap gets
    // NOT_READY and does not start another show.
    _timeCallRewarded = Engine::Clock::Current().UtcNow();
    if (withAdbreakSpinner)
        RewardedVideo->ShowWithSpinner(std::move(callback), isForceSpinner, placement);
    else
        RewardedVideo->Show(std::move(callback), placement);
}

void AdNetworksManager::ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement,
                                          bool withAdbreakSpinner, bool isForceSpinner) {
    // Only REWARD becomes true; NOT_READY and every other response become false. The explicit
    // RewardedCallback selects the other overload, which does the work.
    ShowRewardedVideo(RewardedCallback([callback = std::move(callback)](RewardedVideoResponce response,
                                                                        const std::string&) {
                          if (callback) callback(response == RewardedVideoResponce::REWARD);
                      }),
                      placement, withAdbreakSpinner, isForceSpinner);
}

bool AdNetworksManager::IsShowingRewarded() const {
    return RewardedVideo && RewardedVideo->Status == AdStatus::SHOWING;
}

// --- banner ---

void AdNetworksManager::ShowBanner(const std::string& placement) {
    // A call made before start-up has finished is dropped, not queued, so the caller has to ask
    // again later.
    if (IsInitialised()) Banner->Show(placement);
}

void AdNetworksManager::HideBanner() {
    if (IsInitialised()) Banner->Hide();
}

bool AdNetworksManager::IsBannerShowing() const {
    return IsInitialised() && Banner->Status == AdStatus::SHOWING;
}

// --- ad events ---

void AdNetworksManager::LogAdEvent(const char* eventKey, const AdInfo& info, int freeSpace) {
    TessorinMeta* root = TessorinMeta::Instance();
    Analytics* analytics = root ? root->analytics() : nullptr;
    if (!analytics) return;
    auto* users = Users();
    // A null info is logged with the fields of an empty record, so the event itself is not lost.
    // Without a user service the user fields are empty and the last flag is "False". Only missing
    // analytics stops the event.
    const Externals::MediationAdInfo empty;
    const Externals::MediationAdInfo& i = info ? *info : empty;
    const std::string impressionId = _adMaxProvider ? _adMaxProvider->BuildImpressionId(info) : std::string();
    analytics->LogAdImpression(eventKey, "MaxAds", i.NetworkName, i.AdUnitIdentifier, i.AdFormat, i.Revenue,
                               i.RevenuePrecision, i.NetworkPlacement, i.Placement, i.CreativeIdentifier, "",
                               users ? users->UserId().value_or("") : "", users ? users->Idfv() : "",
                               users ? users->IDFA() : "", users && users->IsHT() ? "True" : "False",
                               impressionId, freeSpace);
}

void AdNetworksManager::OnAdRevenuePaid(const std::string&, const AdInfo& info) {
    LogAdEvent("ad_impression", info, 0);
}

void AdNetworksManager::OnAdClicked(const std::string& adUnitId, const AdInfo& info) {
    // Reports the free space the provider recorded for this impression at load time, not the space
    // at the click. Without a provider it is 0.
    const int freeSpace = _adMaxProvider ? _adMaxProvider->GetImpressionStats(info).FreeSpaceLoadedMB : 0;
    LogAdEvent("ad_clicked", info, freeSpace);
    if (settings->shouldSendPostImpressionEvent) StartCoroutine(PostImpressionEvent(adUnitId, info));
}

void AdNetworksManager::OnAdHidden(const AdInfo& info) {
    const int freeSpace = _adMaxProvider ? _adMaxProvider->GetImpressionStats(info).FreeSpaceLoadedMB : 0;
    LogAdEvent("ad_hidden", info, freeSpace);
}

// Both parameters are taken by value because the coroutine goes on after its caller has returned.
// The provider is told of the impression before the wait, and the statistics are read after it,
// when the provider is tested again.
Engine::Routine AdNetworksManager::PostImpressionEvent(std::string adUnitId, AdInfo info) {
    if (_adMaxProvider) _adMaxProvider->OnAdPostImpression(adUnitId, info);
    auto wait = std::make_shared<const Engine::WaitForSeconds>(settings->postImpressionEventDelay);
    co_yield wait;
    const int freeSpace =
        _adMaxProvider ? _adMaxProvider->GetImpressionStats(info).FreeSpacePostImpressionMB : 0;
    LogAdEvent("ad_post_impression_stats", info, freeSpace);
}

namespace {

void CallSetDataProcessingOptions(const std::vector<Externals::AndroidArgument>& arguments) {
    const auto type = AdNetworksManager::GetAdSettingsObject();
    // Prepared for the case where the class isn't found: the && below then skips CallStatic and
    // this text is logged. When the call is made, it receives the same string for its own error.
    std::string error = "class " + std::string(Externals::kAudienceNetworkSettingsClass) + " not found";
    if (type &&
        Externals::AndroidRuntime::Current().CallStatic(*type, "setDataProcessingOptions", arguments, error))
        return;
    Engine::Debug::LogError("###AdNetworks: setDataProcessingOptions failed: " + error);
}

} // namespace

void AdNetworksManager::_CheckMediationDebuggerShow() {
    // Opens the debugger at five or more simultaneous touches; four are not enough.
    if (Engine::Input::TouchCount() > 4) Externals::MediationSdk::ShowMediationDebugger();
}

void AdNetworksManager::SetDataProcessingOptions(const std::vector<std::string>& options) {
    CallSetDataProcessingOptions({options});
}

void AdNetworksManager::SetDataProcessingOptions(const std::vector<std::string>& options, int country,
                                                 int state) {
    CallSetDataProcessingOptions({options, country, state});
}

// Empty when the running app does not contain the class, so callers must test the result before
// using it.
std::optional<Externals::AndroidClass> AdNetworksManager::GetAdSettingsObject() {
    return Externals::AndroidRuntime::Current().FindClass(Externals::kAudienceNetworkSettingsClass);
}

void AdNetworksManager::Log(const std::string& message) {
    Engine::Debug::Log("###AdNetworks: " + message);
}

} // namespace TessorinSDK
