#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "Externals/ConsentManager.h"

namespace TessorinSDK {

class AnalyticsBase;
class APIService;
class UserSettings;

// The wrapper around the consent-management SDK: initializes it (retrying, then falling back to
// denied defaults), detects the GDPR and CCPA regions, shows the first layer when consent must
// be collected, classifies the consented services and answers consent questions.
class UserCentricsController {
public:
    using ServiceConsent = Externals::ConsentServiceConsent;
    using AttStatusValue = Externals::TrackingAuthorizationStatus;

    struct DataProvider {
        std::string name;
        std::string template_;
        bool isAds = false;
        std::string partname;
    };

    static constexpr bool IS_SHOW_ATT_IOS = true;
    static constexpr int MAX_INIT_RETRIES = 3;
    static constexpr int INITIAL_RETRY_DELAY_MS = 1000;
    static constexpr const char* ATT_ACCEPT = "app_tracking_consent_accepted";
    static constexpr const char* ATT_DENIED = "app_tracking_consent_denied";
    static constexpr const char* ATT_RESTRICTED = "app_tracking_consent_restricted";
    static constexpr const char* NAME_Tessorin_GmbH = "Tessorin GmbH";
    static constexpr const char* TEMPLATE_Firebase = "42vRvlulK96R-F";

    static const std::array<DataProvider, 23> dataProviders;
    static const DataProvider defaultProviderAds;
    static const std::array<const char*, 27> possibleAdsPartnames;

    static const std::string& TCFString();
    static const std::optional<Externals::TcfData>& TCFData();

    Engine::Event<> OnSet;
    Engine::Event<> OnChanged;

    bool IsGdprRegion = false;
    bool IsCcpaRegion = false;
    std::string CountryCode;
    std::string RegionCode;

    void Init(UserSettings* userConfig, APIService* apiService, Engine::Behaviour* runner);
    void InitializeController();

    bool IsLoaded() const { return (Consents().has_value() || IsAcceptAll()) && IsUpdated(); }
    bool IsUpdated() const { return _isUpdated; }
    void SetIsUpdated(bool value) { _isUpdated = value; }
    bool IsAcceptAll() const { return _isAcceptAll; }
    void SetIsAcceptAll(bool value) { _isAcceptAll = value; }
    const std::optional<std::vector<ServiceConsent>>& Consents() const { return _consents; }
    void SetConsents(std::optional<std::vector<ServiceConsent>> consents) { _consents = std::move(consents); }
    // The offline fallback after failed initializations: consent reads as denied.
    bool IsOfflineDefaults() const { return _isOfflineDefaults; }

    static DataProvider GetDataProvider(const ServiceConsent& consent);
    static bool IsAnalyticsService(const ServiceConsent& consent, const DataProvider& provider);
    static bool IsEuropeanCountry(const std::string& countryCode);

    void ShowFirstLayer();
    void OnClickCPPAButton() { ShowFirstLayer(); }
    void OnClickPrivacyButton() { ShowFirstLayer(); }
    void OnReset(const Externals::ConsentReadyStatus& readyStatus);
    void OnResetErr(const std::string& message);
    void SetMessagesData();

    void UpdateServices(const std::vector<ServiceConsent>& consents);
    void UpdateServices(bool isAcceptAllThisTime);

    // --- consent lookups ---
    bool IsConsentAdsCustom();
    bool GetConsentTessorinGmbh();
    bool GetConsentFirebase();
    bool IsConsentFacebook();
    bool GetConsentFacebook();
    bool GetConsentAmazon();
    bool GetConsentByName(const std::string& name);
    bool GetAteFlag();
    bool GetConsentLiveRamp();
    static bool GetConsentByVendorID(int id);
    static bool GetConsentByVendorName(const std::string& part);

    const ServiceConsent* GetServiceConsentByName(const std::string& name) const;
    const ServiceConsent* GetServiceConsentByTemplate(const std::string& templateId) const;
    const ServiceConsent* GetServiceConsentByPartname(const std::string& part) const;
    const ServiceConsent* GetServiceConsent(const std::string& templateId) const;
    static const Externals::TcfVendor* GetTcfVendorByVendorID(int id);
    static const Externals::TcfVendor* GetTcfVendorByPartname(const std::string& part);

    bool IsCPPAOptedOut() const;

    // --- tracking authorization (the other mobile platform's prompt) ---
    static AttStatusValue AttStatus();
    static bool IsAttAllowed() { return AttStatus() == AttStatusValue::Authorized; }
    static bool IsNeedAtt() { return AttStatus() == AttStatusValue::NotDetermined; }
    static void GetAttStatus();
    static std::string AttStatusToUserPropertyValue(AttStatusValue status);
    static void SetAttStatusUserProperty(AttStatusValue status);
    static void FlushPendingAttStatusUserProperty(AnalyticsBase* analytics);
    Engine::Routine ShowATT();
    Engine::Routine RequestATT();
    void SendAnaliticEvent(const std::string& key, bool isConsentGiven);
    void PromptForAppTrackingTransparency(std::function<void(AttStatusValue)> callback);
    void GetAuthorizationStatus(std::function<void(AttStatusValue)> callback);
    bool AttRequest() const { return attRequest; }

    // "[USERCENTRICS]: <msg>" to the engine log.
    static void Log(const std::string& msg);

    // Clears the statics: TC string, TCF data and the tracking-authorization values.
    static void ResetStatics();

private:
    void _Init();
    void _OnInit(const Externals::ConsentReadyStatus& readyStatus);
    void _OnInitError(const std::string& message);
    void _HandleOfflineMode();
    void _CheckTcfDataAndContinueInit(const Externals::ConsentReadyStatus& readyStatus);
    void _ContinueInit(const Externals::ConsentReadyStatus& readyStatus, bool isGdprRegion);
    void _SubUsercentrics();
    void OnConsentUpdated(const Externals::ConsentResponse& event);
    void CheckIsAttAsk();
    void _OnServicesUpdated();
    void SendGdprConsentEvent(int pageViewed, const std::string& advertisingConsent,
                              const std::string& analyticsConsent);
    Engine::Routine RetryInitAfterDelay(int delayMs);
    // Status of the first consent whose data processor is `name`.
    std::optional<bool> StatusByName(const std::string& name) const;

    bool _isTcfDataChecked = false;
    bool isSubscribed = false;
    bool _isContinueInitCalled = false;
    int _initRetryCount = 0;
    bool _isInitializing = false;
    std::mutex _initLock;
    bool _isUpdated = false;
    bool _isAcceptAll = false;
    APIService* _apiService = nullptr;
    UserSettings* _userConfig = nullptr;
    Engine::Ref<Engine::Behaviour> _engineBehaviour;
    bool attRequest = false;
    std::optional<std::vector<ServiceConsent>> _consents;
    std::optional<bool> _isConsentAdsCustom;
    std::optional<bool> _isConsentFacebook;
    std::optional<bool> _isConsentTessorinGmbh;
    std::optional<bool> _isConsentFirebase;
    bool _isOfflineDefaults = false;
    // Callbacks from the SDK and routines check it, so a controller gone meanwhile is not reached.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace TessorinSDK
