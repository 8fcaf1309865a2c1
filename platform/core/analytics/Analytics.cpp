/*
 * Sends analytics to two sinks, the hosted analytics service and the platform's events, with the
 * payload type choosing the LogEvent overload. The ad and VPN reports first ask the fraud gate,
 * then build one payload for each sink and send the hosted one first, unforced, so the hosted
 * overload asks the gate again. User ids and properties go to the hosted service directly, without
 * that gate, while test groups are held in memory. Initialize loads the stored queue and the
 * schemas before it logs its own first event, and reports ready only at its end.
 */
#include "core/analytics/Analytics.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "Engine/Time.h"
#include "Externals/AppInfo.h"
#include "api/APIService.h"
#include "api/consent/UserCentricsController.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "meta/FraudDetector.h"

namespace TessorinSDK {

namespace {

// std::to_chars writes the shortest text that reads back as the same float, whatever the locale:
// 12.5f gives "12.5", where std::to_string would give "12.500000". The latter serves only if the
// buffer were too small.
std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127. Bytes are converted one at a time, so this suits ASCII
// keys rather than general UTF-8 text.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

Analytics::Analytics() = default;

void Analytics::Initialize(Engine::Behaviour* runner) {
    _runner = runner;
    LoadEventQueue();
    LoadEventSchemas();
    LogEvent("sdk_analytics_initialized",
             HostedEventData(std::vector{HostedParameter::Text("version", Externals::AppInfo::Version())}),
             false);
    // Without a root the pointer stays null, so code using _apiService has to check it. It is a
    // plain pointer and does not keep the service alive.
    TessorinMeta* root = TessorinMeta::Instance();
    _apiService = root ? root->GetService<APIService>(false) : nullptr;
    // Set last, so whoever polls IsInitialized sees true only after the queue and schemas were
    // loaded and the API service was looked up.
    _isInitialized = true;
}

// Walks from the root to the detector to its handler on every call and caches nothing, so a block,
// or its lifting, applies from the next event on.
bool Analytics::IsFraudBlocked() const {
    try {
        TessorinMeta* root = TessorinMeta::Instance();
        if (!root) return false;
        auto* detector = root->GetMetaComponent<FraudDetector>();
        if (!detector) return false;
        FraudDetectorHandler* handler = detector->GetHandler();
        return handler && handler->IsBlocked();
    } catch (...) {
        // The gate never stops a report by failing.
        return false;
    }
}

// With no root or no core service the answer is the default held by a freshly made CoreSettings,
// not a fixed true or false.
bool Analytics::IsAnalyticsEnabled() const {
    TessorinMeta* root = TessorinMeta::Instance();
    CoreService* core = root ? root->coreService() : nullptr;
    return core ? core->Settings().isAnalyticsEnabled : CoreSettings().isAnalyticsEnabled;
}

// Copies the payload into a parameter list and adds the time since start. A forced event passes
// the fraud gate. Failures derived from std::exception are logged and the event is dropped, so
// they do not reach the caller.
void Analytics::LogEvent(const std::string& eventName, const HostedEventData& data, bool isForce) {
    if (IsFraudBlocked() && !isForce) {
        TessorinMeta::Log(eventName + " event blocked - fraud detection triggered");
        return;
    }
    try {
        const float sinceStart = Engine::Time::RealtimeSinceStartup();
        std::vector<HostedParameter> parameters;
        // A list keeps its order and value types and gets the time as a number, 12.5 for instance.
        // Text pairs get it as the text "12.5", so that all their parameters stay text.
        if (const auto* list = std::get_if<std::vector<HostedParameter>>(&data)) {
            parameters = *list;
            parameters.push_back(HostedParameter::Number("timeSinceStart", sinceStart));
        } else {
            // kNone stands in for an empty payload, which is then sent with timeSinceStart alone.
            // Being an lvalue of the same const type as *map, it also lets entries bind by
            // reference without copying the map.
            static const std::map<std::string, std::string> kNone;
            const auto* map = std::get_if<std::map<std::string, std::string>>(&data);
            const auto& entries = map ? *map : kNone;
            // A clash is thrown to the handler below, which logs it; the whole event is then lost,
            // not just the one parameter.
            if (entries.count("timeSinceStart"))
                throw std::invalid_argument("the parameter timeSinceStart is already present");
            for (const auto& [name, value] : entries)
                parameters.push_back(HostedParameter::Text(name, value));
            // Added last, after the caller's own entries.
            parameters.push_back(HostedParameter::Text("timeSinceStart", FloatText(sinceStart)));
        }
        Hosted().LogEvent(eventName, parameters);
        TessorinMeta::Log("Event logged: " + eventName);
    } catch (const std::exception& e) {
        TessorinMeta::Log(std::string("Failed to log event: ") + e.what(), "error");
    }
}

// Both payloads hold the same nine entries, with the platform, source, currency and SDK source
// fixed. The hosted event gains a tenth, timeSinceStart, in LogEvent. An entry added to one list
// has to be added to the other by hand if both sinks should carry it.
void Analytics::LogCustomAdImpression(const std::string& eventKey, const std::string& placementID,
                                      const std::string& placementType, double payableAmount,
                                      const std::string& precision, const std::string&, const std::string&,
                                      const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&, const std::string&,
                                      const std::string&, int) {
    // Checked before any payload is built, so a blocked impression leaves one log line here
    // instead of one from each send.
    if (IsFraudBlocked()) {
        TessorinMeta::Log(eventKey + " ad impression blocked - fraud detection triggered");
        return;
    }
    const std::string version = Externals::AppInfo::Version();
    using P = HostedParameter;
    std::vector<HostedParameter> hosted = {
        P::Text("ad_platform", "admob"),      P::Text("ad_source", "AdMob"),
        P::Text("ad_unit_name", placementID), P::Text("ad_format", placementType),
        P::Number("value", payableAmount),    P::Text("currency", "USD"),
        P::Text("precision", precision),      P::Text("sdk_source", "GoogleMobileAdsSDK"),
        P::Text("gameVersion", version),
    };
    LogEvent(eventKey, HostedEventData(std::move(hosted)), false);
    PlatformEventData platform = {
        {"ad_platform", std::string("admob")},
        {"ad_source", std::string("AdMob")},
        {"ad_unit_name", placementID},
        {"ad_format", placementType},
        {"value", payableAmount},
        {"currency", std::string("USD")},
        {"precision", precision},
        {"sdk_source", std::string("GoogleMobileAdsSDK")},
        {"gameVersion", version},
    };
    LogEvent(eventKey, platform, false);
}

// The two payloads differ on purpose of their sinks' lists: CalledFrom, user_id, idfv and idfa go
// to the hosted event only. isHT, tn_impression_id and free_space are in the platform data even
// when empty or zero, but in the hosted event only when set.
void Analytics::LogAdImpression(const std::string& eventKey, const std::string& platform,
                                const std::string& source, const std::string& placementID,
                                const std::string& placementType, double payableAmount,
                                const std::string& precision, const std::string& networkPlacement,
                                const std::string& placement, const std::string& creativeIdentifier,
                                const std::string& calledFrom, const std::string& userId,
                                const std::string& idfv, const std::string& idfa, const std::string& isHT,
                                const std::string& tnImpressionId, int free_space) {
    if (IsFraudBlocked()) {
        TessorinMeta::Log(eventKey + " ad impression blocked - fraud detection triggered");
        return;
    }
    try {
        const std::string version = Externals::AppInfo::Version();
        const std::string freeSpace = std::to_string(free_space);
        using P = HostedParameter;
        std::vector<HostedParameter> hosted = {
            P::Text("ad_platform", platform),     P::Text("ad_source", source),
            P::Text("ad_unit_name", placementID), P::Text("ad_format", placementType),
            P::Number("value", payableAmount),    P::Text("currency", "USD"),
            P::Text("precision", precision),      P::Text("NetworkPlacement", networkPlacement),
            P::Text("Placement", placement),      P::Text("CreativeIdentifier", creativeIdentifier),
            P::Text("CalledFrom", calledFrom),    P::Text("sdk_source", ""),
            P::Text("gameVersion", version),
        };
        // Holds pointers to the arguments, so no string is copied; they stay valid because the
        // table does not outlive the call. With all five filled and free_space not 0, the hosted
        // list grows from 13 entries to 19, and LogEvent adds timeSinceStart as the 20th.
        const std::pair<const char*, const std::string*> optional[] = {{"user_id", &userId},
                                                                       {"idfv", &idfv},
                                                                       {"idfa", &idfa},
                                                                       {"isHT", &isHT},
                                                                       {"tn_impression_id", &tnImpressionId}};
        for (const auto& [name, value] : optional) {
            if (!value->empty()) hosted.push_back(P::Text(name, *value));
        }
        // Zero counts as not given here, whereas the platform data below carries it as the text
        // "0".
        if (free_space != 0) hosted.push_back(P::Text("free_space", freeSpace));
        LogEvent(eventKey, HostedEventData(std::move(hosted)), false);

        PlatformEventData platformData = {
            {"ad_platform", platform},
            {"ad_source", source},
            {"ad_unit_name", placementID},
            {"ad_format", placementType},
            {"value", payableAmount},
            {"currency", std::string("USD")},
            {"precision", precision},
            {"NetworkPlacement", networkPlacement},
            {"Placement", placement},
            {"CreativeIdentifier", creativeIdentifier},
            {"isHT", isHT},
            {"tn_impression_id", tnImpressionId},
            {"free_space", freeSpace},
            {"sdk_source", std::string()},
            {"gameVersion", version},
        };
        LogEvent(eventKey, platformData, false);
        TessorinMeta::Log("Ad impression logged for " + eventKey + " " + placementID + " " + freeSpace);
    } catch (const std::exception& e) {
        TessorinMeta::Log(std::string("Failed to log ad impression: ") + e.what(), "error");
    }
}

void Analytics::LogVPN(bool isVpnDetected, bool vdValue, const VpnResponse& vpnResponse,
                       const std::string& vpnInterfaceName,
                       const std::map<std::string, std::string>& identifiers,
                       const std::map<std::string, std::string>& consentData) {
    if (IsFraudBlocked()) {
        TessorinMeta::Log("VPN event blocked - fraud detection triggered");
        return;
    }
    // Only the device's own detection is reported, whatever the server said.
    if (!isVpnDetected) return;

    // The order of these rows matters: the platform event is cut from the front of this list by
    // position. A row inserted among the first six would push isFromAllowedCountry out of that
    // event.
    std::vector<std::pair<std::string, std::string>> report = {
        {"package", Externals::AppInfo::Identifier()},
        {"gameVersion", Externals::AppInfo::Version()},
        {"vd", BoolText(vdValue)},
        {"isValidUser", BoolText(vpnResponse.isValidUser)},
        {"isUsingVpn", BoolText(vpnResponse.isUsingVpn)},
        {"isFromAllowedCountry", BoolText(vpnResponse.isFromAllowedCountry)},
        {"fraudScore", std::to_string(vpnResponse.fraudScore)},
    };
    // Covers indexes 0 to 5, package to isFromAllowedCountry. fraudScore at index 6 and whatever
    // is added later, such as identifiers and consent data, reach the hosted event only.
    const size_t platformCount = 6;
    // Compares keys exactly, case included, with all rows so far: an identifier named "package"
    // throws, "Package" does not. The exception leaves LogVPN before either event is sent, so
    // callers must be ready for it.
    auto add = [&](const std::string& key, const std::string& value) {
        for (const auto& entry : report) {
            if (entry.first == key)
                throw std::invalid_argument("the VPN report already holds the key " + key);
        }
        report.emplace_back(key, value);
    };
    if (!vpnInterfaceName.empty()) add("vpn_interface_name", vpnInterfaceName);
    for (const auto& [key, value] : identifiers)
        add(key, value);
    for (const auto& [key, value] : consentData)
        add(key, value);

    std::vector<HostedParameter> hosted;
    // Matches the lower-cased key by substring, so "IDFV" and "device_idfv" are both held back
    // while "idfa" passes. The filter looks at keys, never at values.
    for (const auto& [key, value] : report) {
        // The app-set id stays off the hosted service.
        if (Lower(key).find("idfv") == std::string::npos) hosted.push_back(HostedParameter::Text(key, value));
    }
    LogEvent("vpn_found", HostedEventData(std::move(hosted)), false);

    PlatformEventData platform;
    for (size_t i = 0; i < platformCount; ++i)
        platform.emplace_back(report[i].first, report[i].second);
    LogEvent("vpn_found", platform, false);
}

void Analytics::SetUserId(const std::string& userId) {
    Hosted().SetUserId(userId);
}

// The pending status is flushed before this property is handed on, so the flush comes first
// whenever another property is set.
void Analytics::SetUserProperty(const std::string& property, const std::string& value) {
    // The flush may itself set "att_status" through here; that call must not flush again.
    if (property != "att_status") UserCentricsController::FlushPendingAttStatusUserProperty(this);
    Hosted().SetUserProperty(property, value);
    // An empty name is still passed to the hosted service but not remembered. Setting a known
    // property again overwrites its remembered value.
    if (!property.empty()) _userProperties[property] = value;
}

// Returns a copy, so changes made by the caller do not reach the stored properties.
std::map<std::string, std::string> Analytics::GetUserProperties() {
    return _userProperties;
}

// A linear search instead of a map keeps the order of first setting. Setting A to 1, B to 2, then
// A to 3 leaves A=3, B=2. An empty variant is stored like any other; an empty group name is
// ignored.
void Analytics::SetTestGroupVariant(const std::string& group, const std::string& variant) {
    if (group.empty()) return;
    TessorinMeta::Log("SetTestGroupVariant: " + group + " - " + variant);
    for (auto& entry : _testGroups) {
        if (entry.first == group) {
            entry.second = variant;
            return;
        }
    }
    _testGroups.emplace_back(group, variant);
}

// Merges into the stored groups: those absent from the map keep their variant. New ones are
// appended in key order, since std::map iterates sorted.
void Analytics::SetTestGroupVariants(const std::map<std::string, std::string>& variants) {
    for (const auto& [group, variant] : variants)
        SetTestGroupVariant(group, variant);
}

// Each group becomes its own two-entry map: group A with variant 3 gives {"group": "A", "variant":
// "3"}. The result is a copy in stored order, and empty when no group was set.
std::vector<std::map<std::string, std::string>> Analytics::GetTestGroups() {
    std::vector<std::map<std::string, std::string>> groups;
    groups.reserve(_testGroups.size());
    for (const auto& [group, variant] : _testGroups)
        groups.push_back({{"group", group}, {"variant", variant}});
    return groups;
}

} // namespace TessorinSDK
