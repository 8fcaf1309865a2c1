/*
 * Obtains the user's privacy consents from the consent SDK and turns them into ads and analytics
 * answers and change events. Init starts the SDK; its ready callback settles the privacy region,
 * then either shows the first layer or applies the consents at hand. Both ways lead through
 * UpdateServices to _OnServicesUpdated, which raises OnSet and OnChanged and keeps the TCF string
 * in process-wide statics. Failed starts are retried after growing delays, and after the last one
 * denied defaults take the same path. SDK callbacks may come late, so they check that the
 * controller still exists before touching it.
 */
#include "api/consent/UserCentricsController.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "api/consent/ConsentStatics.h"
#include "core/analytics/Analytics.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

detail::ConsentStatics& Statics() {
    return detail::GetConsentStatics();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An empty part is found in every text, so table rows and word lists searched with this need
// non-empty parts.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The SDK root's analytics, without making a root where there is none.
AnalyticsBase* RootAnalytics() {
    auto* root = Engine::GameObject::FindObjectOfType<TessorinMeta>(true);
    return root ? root->analytics() : nullptr;
}

} // namespace

// Each row gives the exact name, template id, ads flag and a part that must be lower case, because
// it is sought in a lowered name. Order matters for that search: "Facebook SDK Lite" stops at the
// "facebook sdk" row, which has to stand before the broader "facebook".
const std::array<UserCentricsController::DataProvider, 23> UserCentricsController::dataProviders = {{
    {"Admob", "r7rvuoyDz", true, "admob"},
    {"Amazon Mobile Ads", "1dArEN3cO", true, "amazon"},
    {"AppLovin", "fHczTMzX8", true, "applovin"},
    {"AppLovin Max SDK", "v324c3_9o", true, "max sdk"},
    {"Facebook Audience Network", "ax0Nljnj2szF_r", true, "audience"},
    {"Facebook SDK", "ocv9HNX_g", true, "facebook sdk"},
    {"Facebook", "1XvFW-Y2k", true, "facebook"},
    {"AdColony", "J64M6DKwx", true, "adcolony"},
    {"InMobi", "ykdq8J5a9MExGT", true, "inmobi"},
    {"Fyber", "H17alcVo_iZ7", true, "fyber"},
    {"Google Ads", "S1_9Vsuj-Q", true, "google ads"},
    {"ironSource", "9dchbL797", true, "ironsource"},
    {"Liftoff", "EMD3qUMa8", true, "liftoff"},
    {"Mintegral SDK", "E6AgqirYV", true, "mintegral"},
    {"Pangle SDK", "HWSNU_Ll1", true, "pangle"},
    {"Engine Ads", "hpb62D82I", true, "engine ads"},
    {"Verve HyBid (PubNative)", "5bv4OvSwoXKh-G", true, "verve"},
    {"Vungle", "jk3jF2tpw", true, "vungle"},
    {"Yahoo", "HDgHqlS_c", true, "yahoo"},
    {"Usercentrics Consent Management Platform", "H1Vl5NidjWX", false, "usercentrics consent"},
    {"Tessorin GmbH", "", false, "tessorin"},
    {"Firebase", "42vRvlulK96R-F", false, "firebase"},
    {"Flurry Analytics", "X5abD8nSKYLKSi", false, "flurry analytics"},
}};

// Stands for a service that no row matches. It counts as ads, so refusing an unknown service turns
// the ads answer off.
const UserCentricsController::DataProvider UserCentricsController::defaultProviderAds = {"", "", true, ""};

const std::array<const char*, 27> UserCentricsController::possibleAdsPartnames = {
    "adcolony",  "applovin",   "bidmachine", "chartboost", "criteo",     "csj",    "dt exchange",
    "admob",     "ad manager", "hyprmx",     "inmobi",     "ironsource", "line",   "maio",
    "mintegral", "mobilefuse", "mytarget",   "nend",       "ogury",      "smaato", "tapjoy",
    "tencent",   "pangle",     "engine ads", "verve",      "liftoff",    "yandex"};

// The reference leads to the shared value, so a later fetch or reset changes what a caller who
// kept it sees.
const std::string& UserCentricsController::TCFString() {
    return Statics().tcfString;
}

const std::optional<Externals::TcfData>& UserCentricsController::TCFData() {
    return Statics().tcfData;
}

void UserCentricsController::ResetStatics() {
    Statics() = detail::ConsentStatics{};
}

detail::ConsentStatics& detail::GetConsentStatics() {
    static ConsentStatics statics;
    // The comma expression registers the reset once, on the first call. The reset assigns into the
    // same object, so references handed out earlier stay valid.
    static const bool registered = (Engine::RegisterStaticReset([] { statics = ConsentStatics{}; }), true);
    (void)registered;
    return statics;
}

void UserCentricsController::Log(const std::string& msg) {
    Engine::Debug::Log("[USERCENTRICS]: " + msg);
}

// --- initialization ---

void UserCentricsController::Init(UserSettings* userConfig, APIService* apiService,
                                  Engine::Behaviour* runner) {
    _userConfig = userConfig;
    _apiService = apiService;
    _engineBehaviour = runner;
    auto options = Externals::ConsentManager::GetOptions();
    options.consentMediation = true;
    Externals::ConsentManager::SetOptions(options);
    Externals::ConsentManager::SetRulesetId(userConfig ? userConfig->RulesetIDAndroid.value_or("") : "");
    _isUpdated = false;
    isSubscribed = false;
    InitializeController();
    if (apiService) apiService->CheckConsentRegion(runner);
}

void UserCentricsController::InitializeController() {
    {
        // Resets what belongs to one whole start, the retry count included; retries call _Init
        // directly and keep their count. The block ends before _Init because _Init takes the same
        // lock.
        std::lock_guard lock(_initLock);
        _isUpdated = false;
        _initRetryCount = 0;
        _isInitializing = false;
    }
    _isContinueInitCalled = false;
    _isTcfDataChecked = false;
    _isOfflineDefaults = false;
    _Init();
}

void UserCentricsController::_Init() {
    {
        // Checking and setting the flag under one lock lets only one attempt through. The lock is
        // gone before Initialize is called, because both callbacks take it themselves.
        std::lock_guard lock(_initLock);
        if (_isInitializing) {
            Engine::Debug::LogWarning(
                "[USERCENTRICS] Initialization already in progress, skipping duplicate attempt");
            return;
        }
        _isInitializing = true;
    }
    _isUpdated = false;
    // The callbacks hold a plain this, so they test this weak handle first and do nothing once
    // _alive has expired.
    std::weak_ptr<int> alive = _alive;
    Externals::ConsentManager::Initialize(
        [this, alive](const Externals::ConsentReadyStatus& status) {
            if (!alive.expired()) _OnInit(status);
        },
        [this, alive](const std::string& message) {
            if (!alive.expired()) _OnInitError(message);
        });
}

void UserCentricsController::_OnInitError(const std::string& message) {
    int attempts = 0;
    {
        std::lock_guard lock(_initLock);
        _isInitializing = false;
        attempts = ++_initRetryCount;
    }
    Engine::Debug::Log("[USERCENTRICS] Initialize failed (attempt " + std::to_string(attempts) + "/" +
                       std::to_string(MAX_INIT_RETRIES) + "): " + message);
    if (attempts >= MAX_INIT_RETRIES) {
        Engine::Debug::LogWarning("[USERCENTRICS] Max retry attempts reached. Proceeding with offline mode "
                                  "(default consent values).");
        _HandleOfflineMode();
        return;
    }
    // The wait grows by one step per failure: the second is twice as long as the first.
    if (Engine::Behaviour* runner = _engineBehaviour.Get())
        runner->StartCoroutine(RetryInitAfterDelay(attempts * INITIAL_RETRY_DELAY_MS));
}

Engine::Routine UserCentricsController::RetryInitAfterDelay(int delayMs) {
    std::weak_ptr<int> alive = _alive;
    // Division by a float keeps fractions: 1500 ms becomes 1.5 seconds.
    auto wait = std::make_shared<const Engine::WaitForSeconds>(static_cast<float>(delayMs) / 1000.0f);
    co_yield wait;
    if (!alive.expired()) _Init();
}

void UserCentricsController::_HandleOfflineMode() {
    Log("Handling offline mode - using default consent values (denied)");
    {
        std::lock_guard lock(_initLock);
        _isInitializing = false;
    }
    _isAcceptAll = false;
    // An engaged but empty list, which _OnServicesUpdated does not treat as consents.
    _consents.emplace();
    // Cleared before the update, because a set IsGdprRegion would send _OnServicesUpdated off to
    // fetch TCF data.
    IsGdprRegion = false;
    IsCcpaRegion = false;
    CountryCode.clear();
    RegionCode.clear();
    Statics().tcfString.clear();
    Statics().tcfData.reset();
    // Denied, as the log says: no service outside the list reads as consented.
    _isOfflineDefaults = true;
    _isConsentAdsCustom.reset();
    _isConsentFacebook.reset();
    _isConsentTessorinGmbh.reset();
    _isConsentFirebase.reset();
    // The bool overload keeps _isOfflineDefaults and the empty list; the list overload would clear
    // the flag.
    UpdateServices(false);
    // The update above has already been through this method and set _isUpdated, so this pass
    // raises neither event again.
    _OnServicesUpdated();
}

void UserCentricsController::_OnInit(const Externals::ConsentReadyStatus& readyStatus) {
    {
        std::lock_guard lock(_initLock);
        _isInitializing = false;
    }
    CountryCode = readyStatus.location ? readyStatus.location->countryCode : "";
    RegionCode = readyStatus.location ? readyStatus.location->regionCode : "";
    // Cleared here as well, so that every ready status gets its own region check and continuation.
    _isContinueInitCalled = false;
    _isTcfDataChecked = false;
    const bool sdkInitialized = Externals::ConsentManager::IsInitialized();
    if (sdkInitialized && Externals::ConsentManager::GetUSPData()) IsCcpaRegion = true;
    if (sdkInitialized) {
        _CheckTcfDataAndContinueInit(readyStatus);
        return;
    }
    if (!CountryCode.empty() && IsEuropeanCountry(CountryCode)) IsGdprRegion = true;
    _ContinueInit(readyStatus, false);
}

void UserCentricsController::_CheckTcfDataAndContinueInit(const Externals::ConsentReadyStatus& readyStatus) {
    if (_isTcfDataChecked) {
        _ContinueInit(readyStatus, IsGdprRegion);
        return;
    }
    _isTcfDataChecked = true;
    std::weak_ptr<int> alive = _alive;
    // readyStatus is captured by value, since the caller's reference may be gone when the answer
    // comes.
    Externals::ConsentManager::GetTCFData(
        [this, alive, readyStatus](const std::optional<Externals::TcfData>& data) {
            if (alive.expired()) return;
            // Either sign is enough: a TC string that isn't blank, or a listed country. With
            // country DE and a blank string, gdpr is true. The data is only tested here;
            // _OnServicesUpdated fetches it again for storing.
            const bool hasTcString = data && !IsBlank(data->tcString);
            const bool gdpr = hasTcString || (!CountryCode.empty() && IsEuropeanCountry(CountryCode));
            if (gdpr) IsGdprRegion = true;
            _ContinueInit(readyStatus, gdpr);
        });
}

void UserCentricsController::_ContinueInit(const Externals::ConsentReadyStatus& readyStatus,
                                           bool isGdprRegion) {
    // Only the first call per ready status goes on, so one status can't show the layer or apply
    // consents twice.
    if (_isContinueInitCalled) return;
    _isContinueInitCalled = true;
    if (readyStatus.shouldCollectConsent) {
        Log("Show first layer");
        ShowFirstLayer();
        return;
    }
    Log("No need show first layer: update services");
    // Inside a privacy region the consents already given decide; elsewhere everything counts as
    // accepted.
    if (isGdprRegion || IsCcpaRegion)
        UpdateServices(readyStatus.consents);
    else
        UpdateServices(true);
    _SubUsercentrics();
}

void UserCentricsController::ShowFirstLayer() {
    Engine::PlayerPrefs::SetInt("ucfirst", 1);
    Log("ShowFirstLayer");
    Externals::BannerSettings settings;
    settings.firstLayerStyle = Externals::FirstLayerStyle{Externals::FirstLayerLayout::Sheet};
    std::weak_ptr<int> alive = _alive;
    Externals::ConsentManager::ShowFirstLayer(settings,
                                              [this, alive](const Externals::ConsentResponse& response) {
                                                  if (alive.expired()) return;
                                                  UpdateServices(response.consents);
                                                  _SubUsercentrics();
                                              });
}

void UserCentricsController::OnReset(const Externals::ConsentReadyStatus&) {
    Log("Reset succesfull");
    Log("Show first layer (after reset)");
    ShowFirstLayer();
}

// A failed reset leads to the same layer, so the user is asked in both cases.
void UserCentricsController::OnResetErr(const std::string&) {
    Log("Reset failed");
    Log("Show first layer (after reset)");
    ShowFirstLayer();
}

void UserCentricsController::SetMessagesData() {
    if (!_userConfig) return;
    std::vector<Externals::TrackingPromptMessage> localized;
    for (const auto& message : _userConfig->LocalizationMessages)
        localized.push_back({message.language, message.popupMessage, message.manualIsoCode});
    Externals::ConsentManager::SetTrackingPromptMessages(_userConfig->EnglishDefaultMessage.value_or(""),
                                                         localized);
}

void UserCentricsController::_SubUsercentrics() {
    // The first layer can be shown again, and a second subscription could handle each update
    // twice.
    if (isSubscribed) return;
    isSubscribed = true;
    std::weak_ptr<int> alive = _alive;
    Externals::ConsentManager::SubscribeConsentUpdates(
        [this, alive](const Externals::ConsentResponse& event) {
            if (!alive.expired()) OnConsentUpdated(event);
        });
}

void UserCentricsController::OnConsentUpdated(const Externals::ConsentResponse& event) {
    Engine::Debug::Log("[USERCENTRICS] OnConsentUpdated ");
    UpdateServices(event.consents);
}

// --- the services update ---

void UserCentricsController::UpdateServices(const std::vector<ServiceConsent>& consents) {
    std::ostringstream text;
    text << ">>>Update services...\n------- CONSENTS ---------\n";
    _consents = consents;
    _isOfflineDefaults = false;
    _isConsentAdsCustom.reset();
    _isConsentFacebook.reset();
    _isConsentTessorinGmbh.reset();
    _isConsentFirebase.reset();
    // Both answers start true and one refusal makes them false; a kind with no service at all ends
    // false too. With Admob granted, Vungle refused and Firebase granted, ads is false and
    // analytics true.
    bool ads = true;
    bool analytics = true;
    bool adsFound = false;
    bool analyticsFound = false;
    for (const auto& consent : consents) {
        text << (consent.isEssential ? "[E]" : "") << " " << consent.dataProcessor << " : "
             << TrueFalse(consent.status) << ". " << consent.templateId << "\n";
        const DataProvider provider = GetDataProvider(consent);
        if (provider.isAds) {
            if (!consent.status) ads = false;
            adsFound = true;
        }
        if (IsAnalyticsService(consent, provider)) {
            if (!consent.status) analytics = false;
            analyticsFound = true;
        }
    }
    if (!adsFound) ads = false;
    if (!analyticsFound) analytics = false;
    text << "------- end ---------";
    Log(text.str());
    // Reported only in the GDPR region and for a non-empty list; the answers go out as lower-case
    // text.
    if (IsGdprRegion && !consents.empty())
        SendGdprConsentEvent(1, ads ? "true" : "false", analytics ? "true" : "false");
    if (ads)
        CheckIsAttAsk();
    else
        _OnServicesUpdated();
}

void UserCentricsController::UpdateServices(bool isAcceptAllThisTime) {
    Log(std::string(">>>>>UpdateServices: ") + TrueFalse(isAcceptAllThisTime));
    // False does not clear _isAcceptAll; _HandleOfflineMode does that itself beforehand.
    if (isAcceptAllThisTime) _isAcceptAll = true;
    CheckIsAttAsk();
}

void UserCentricsController::CheckIsAttAsk() {
    Log("Check is ATT request needed = False");
    _OnServicesUpdated();
}

void UserCentricsController::_OnServicesUpdated() {
    Log("Services Updated - OK");
    attRequest = false;
    // OnSet belongs to the stage before _isUpdated is set, so it comes ahead of the first
    // OnChanged. The flag is set before each OnChanged, so a listener already sees it true.
    if (!_isUpdated) OnSet.Invoke();
    if (_isAcceptAll) {
        _isUpdated = true;
        OnChanged.Invoke();
        return;
    }
    bool changedByConsents = false;
    if (_consents && !_consents->empty()) {
        _isUpdated = true;
        OnChanged.Invoke();
        changedByConsents = true;
    }
    auto& statics = Statics();
    if (IsGdprRegion) {
        // Data stored by an earlier fetch is reused; otherwise the callback below finishes the
        // pass.
        if (_isTcfDataChecked && statics.tcfData) {
            statics.tcfString = statics.tcfData->tcString;
        } else {
            std::weak_ptr<int> alive = _alive;
            Externals::ConsentManager::GetTCFData(
                [this, alive](const std::optional<Externals::TcfData>& data) {
                    if (alive.expired()) return;
                    auto& s = Statics();
                    s.tcfData = data;
                    if (data) {
                        IsGdprRegion = true;
                        s.tcfString = data->tcString;
                    } else {
                        s.tcfString.clear();
                        if (!CountryCode.empty() && IsEuropeanCountry(CountryCode)) IsGdprRegion = true;
                    }
                    _isTcfDataChecked = true;
                    // A non-empty consent list has raised OnChanged before this answer came, so it
                    // is raised here only when nothing has been announced.
                    if (!_isUpdated) {
                        _isUpdated = true;
                        OnChanged.Invoke();
                    }
                });
            return;
        }
    } else {
        // Outside the GDPR region no older TCF value may stay readable.
        statics.tcfString.clear();
        statics.tcfData.reset();
    }
    // Reached by the offline pass, whose empty list announced nothing above.
    if (!changedByConsents && !_isUpdated) {
        _isUpdated = true;
        OnChanged.Invoke();
    }
}

void UserCentricsController::SendGdprConsentEvent(int pageViewed, const std::string& advertisingConsent,
                                                  const std::string& analyticsConsent) {
    AnalyticsBase* analytics = RootAnalytics();
    if (!analytics) return;
    analytics->LogEvent("gdpr_user_consent_stats",
                        PlatformEventData{{"page_viewed", static_cast<int32_t>(pageViewed)},
                                          {"advertising_consent", advertisingConsent},
                                          {"analytics_consent", analyticsConsent}},
                        false);
}

// --- classification ---

UserCentricsController::DataProvider UserCentricsController::GetDataProvider(const ServiceConsent& consent) {
    // Goes from sure to loose: exact name in the whole table, then template id, then a part of the
    // lowered name. "Google Ads EU" with an unknown id is found by "google ads" in the last pass.
    for (const auto& row : dataProviders)
        if (row.name == consent.dataProcessor) return row;
    for (const auto& row : dataProviders)
        if (row.template_ == consent.templateId) return row;
    const std::string lower = Lower(consent.dataProcessor);
    for (const auto& row : dataProviders) {
        if (Contains(lower, row.partname)) {
            Log("Warning: " + consent.dataProcessor);
            return row;
        }
    }
    // The word search only picks the log text; the default ads row is returned either way.
    bool looksLikeAds = std::any_of(possibleAdsPartnames.begin(), possibleAdsPartnames.end(),
                                    [&](const char* part) { return Contains(lower, part); });
    for (const char* word : {"ads", "monetiz", "adverti"})
        looksLikeAds = looksLikeAds || Contains(lower, word);
    Log((looksLikeAds ? "Warning: " : "Not found ") + consent.dataProcessor);
    return defaultProviderAds;
}

bool UserCentricsController::IsAnalyticsService(const ServiceConsent& consent, const DataProvider& provider) {
    if (consent.templateId == TEMPLATE_Firebase) return true;
    // A row matched by id or name counts when its part mentions analytics or firebase, so Flurry
    // Analytics is recognised by its id even under another name.
    for (const auto& row : dataProviders) {
        if (row.isAds) continue;
        if (row.template_ != consent.templateId && row.name != consent.dataProcessor) continue;
        if (Contains(row.partname, "analytics") || Contains(row.partname, "firebase")) return true;
    }
    // An unlisted "Foo Analytics" arrives with the default ads row and stops here, counting for
    // ads only. "Firebase Analytics" under an unlisted id has the Firebase row and passes on the
    // word below.
    if (provider.isAds) return false;
    return Contains(Lower(consent.dataProcessor), "analytics");
}

bool UserCentricsController::IsEuropeanCountry(const std::string& countryCode) {
    // The 27 EU members as upper-case codes, compared exactly, so "de" does not match.
    static const char* const kEu[] = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI",
                                      "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU",
                                      "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};
    return std::any_of(std::begin(kEu), std::end(kEu), [&](const char* code) { return countryCode == code; });
}

} // namespace TessorinSDK
