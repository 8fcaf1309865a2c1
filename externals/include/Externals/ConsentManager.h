#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Externals {

// The consent-management SDK: one process-wide instance that keeps the player's consent per
// service, shows the first consent layer and answers with the TCF and US-privacy data.
// Every answer comes on a later frame, on the main thread. What it answers comes from
// data/devices/consent_manager.json, overlaid by the device profile's "consent" member, or from
// a test's script (SetScript, PushConsentUpdate).

struct ConsentServiceConsent {
    std::string templateId;
    bool status = false;
    std::string dataProcessor; // the service's display name
    bool isEssential = false;
    bool operator==(const ConsentServiceConsent&) const = default;
};

struct ConsentLocation {
    std::string countryCode;
    std::string regionCode;
};

struct ConsentReadyStatus {
    bool shouldCollectConsent = false;
    std::vector<ConsentServiceConsent> consents;
    std::optional<ConsentLocation> location;
};

struct UsPrivacyData {
    bool optedOut = false;
    std::string uspString;
};

struct TcfVendor {
    int id = 0;
    std::string name;
    std::optional<bool> consent;
};

struct TcfData {
    std::vector<TcfVendor> vendors;
    std::string tcString;
};

// The player's answer to the first layer, and a later consent change.
struct ConsentResponse {
    std::vector<ConsentServiceConsent> consents;
};

struct ConsentOptions {
    bool consentMediation = false;
};

enum class FirstLayerLayout { Popup, Sheet, Full };

struct FirstLayerStyle {
    FirstLayerLayout layout = FirstLayerLayout::Popup;
};

struct BannerSettings {
    std::optional<FirstLayerStyle> firstLayerStyle;
    bool hasGeneralStyle = false;
    bool hasSecondLayerStyle = false;
    std::string variantName;
};

enum class TrackingAuthorizationStatus { Authorized = 0, Denied = 1, NotDetermined = 2, Restricted = 3 };

struct TrackingPromptMessage {
    std::string language;
    std::string popupMessage;
    std::string manualIsoCode;
};

class ConsentManager {
public:
    // What the stand-in answers.
    struct Script {
        std::vector<std::string> initErrors; // one per attempt, before the attempts that succeed
        bool initNeverAnswers = false;
        ConsentReadyStatus ready;
        std::optional<UsPrivacyData> usPrivacy;
        std::optional<TcfData> tcf;
        // The player's answer to the first layer; none: the layer is never dismissed.
        std::optional<ConsentResponse> firstLayerAnswer;
        // The first layer is a dialog that the player answers ("Accept all" or "Deny"); the
        // answer above is then not used.
        bool firstLayerAsks = false;
    };

    static ConsentOptions GetOptions();
    static void SetOptions(const ConsentOptions& options);
    static void SetRulesetId(const std::string& rulesetId);
    static const std::string& RulesetId();
    static bool IsInitialized();

    // Exactly one of the two is called per attempt.
    static void Initialize(std::function<void(const ConsentReadyStatus&)> onReady,
                           std::function<void(const std::string&)> onError);
    // None outside a CCPA setting.
    static std::optional<UsPrivacyData> GetUSPData();
    static void GetTCFData(std::function<void(const std::optional<TcfData>&)> callback);
    static void ShowFirstLayer(const BannerSettings& settings,
                               std::function<void(const ConsentResponse&)> onDismiss);
    // Called with the consents whenever the player changes them later.
    static void SubscribeConsentUpdates(std::function<void(const ConsentResponse&)> callback);
    // The tracking prompt belongs to the other mobile platform: this never calls back.
    static void GetTrackingAuthorizationStatus(std::function<void(TrackingAuthorizationStatus)> callback);
    static void SetTrackingPromptMessages(const std::string& englishDefault,
                                          const std::vector<TrackingPromptMessage>& localized);

    // --- the script ---
    static void SetScript(Script script);
    static Script CurrentScript();
    // The player changes consent: the subscribers get it on the next frame.
    static void PushConsentUpdate(std::vector<ConsentServiceConsent> consents);
    static int InitializeCount();
    static int FirstLayerShownCount();
    static std::optional<BannerSettings> LastBannerSettings();
    static int SubscriberCount();
    static void Reset();
    // What SetTrackingPromptMessages was last handed; none before the first call.
    struct TrackingPromptTexts {
        std::string englishDefault;
        std::vector<TrackingPromptMessage> localized;
    };
    static std::optional<TrackingPromptTexts> LastTrackingPromptTexts();
};

} // namespace Externals
