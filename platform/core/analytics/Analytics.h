#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/ScriptableObject.h"
#include "Externals/HostedAnalytics.h"
#include "core/startup/VpnResponse.h"

namespace TessorinSDK {

class APIService;

using HostedParameter = Externals::AnalyticsParameter;
// The hosted sink's payload: nothing, text pairs, or a list of text and number parameters.
using HostedEventData =
    std::variant<std::monostate, std::map<std::string, std::string>, std::vector<HostedParameter>>;

// A point in time (UTC) or a length of time of a platform event, as the protobuf well-known types hold them.
struct PlatformTimestamp {
    int64_t seconds = 0;
    int32_t nanos = 0;
    bool operator==(const PlatformTimestamp&) const = default;
};
struct PlatformDuration {
    int64_t seconds = 0;
    int32_t nanos = 0;
    bool operator==(const PlatformDuration&) const = default;
};

// A value of a platform event.
using PlatformValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string,
                                   PlatformTimestamp, PlatformDuration>;
// A platform event's parameters in the caller's order.
using PlatformEventData = std::vector<std::pair<std::string, PlatformValue>>;

// A schema parameter: the name, the type its value is converted to, and whether it must be there.
struct EventParameter {
    std::string parameter;
    std::string type;
    bool required = false;
    std::string description;
    std::string gameUsageExample;
};

// Which parameters a platform event carries, in which order and of which types.
struct EventSchema {
    std::string eventName;
    std::string eventType;
    std::string trigger;
    std::vector<EventParameter> parameters;
};

// Analytics as everything else sees it; every operation does nothing here.
class AnalyticsBase : public Engine::ScriptableObject {
public:
    bool IsInitialized() const { return _isInitialized; }

    virtual void Initialize(Engine::Behaviour* runner) {}
    // The hosted analytics service.
    virtual void LogEvent(const std::string& eventName, const HostedEventData& data, bool isForce) {}
    // The platform's events endpoint.
    virtual void LogEvent(const std::string& eventName, const PlatformEventData& data, bool isForce) {}
    virtual void LogCustomAdImpression(const std::string& eventKey, const std::string& placementID,
                                       const std::string& placementType, double payableAmount,
                                       const std::string& precision, const std::string& networkPlacement,
                                       const std::string& placement, const std::string& creativeIdentifier,
                                       const std::string& calledFrom, const std::string& userId,
                                       const std::string& idfv, const std::string& idfa,
                                       const std::string& isHT, const std::string& tnImpressionId,
                                       int free_space) {}
    virtual void LogAdImpression(const std::string& eventKey, const std::string& platform,
                                 const std::string& source, const std::string& placementID,
                                 const std::string& placementType, double payableAmount,
                                 const std::string& precision, const std::string& networkPlacement,
                                 const std::string& placement, const std::string& creativeIdentifier,
                                 const std::string& calledFrom, const std::string& userId,
                                 const std::string& idfv, const std::string& idfa, const std::string& isHT,
                                 const std::string& tnImpressionId, int free_space) {}
    // The VPN report after each sanity-check answer.
    virtual void LogVPN(bool isVpnDetected, bool vdValue, const VpnResponse& vpnResponse,
                        const std::string& vpnInterfaceName,
                        const std::map<std::string, std::string>& identifiers,
                        const std::map<std::string, std::string>& consentData) {}
    virtual void LogCustomStats(const std::map<std::string, std::string>& stats, const std::string& pname) {}
    virtual void SetUserId(const std::string& userId) {}
    virtual void SetUserProperty(const std::string& property, const std::string& value) {}
    virtual void SetUserProperty(const std::string& property, int value) {}
    virtual void SetUserProperty(const std::string& property, float value) {}
    virtual std::map<std::string, std::string> GetUserProperties() { return {}; }
    virtual void SetTestGroupVariant(const std::string& group, const std::string& variant) {}
    virtual void SetTestGroupVariants(const std::map<std::string, std::string>& variants) {}
    virtual std::vector<std::map<std::string, std::string>> GetTestGroups() { return {}; }

protected:
    bool _isInitialized = false;
};

// The SDK's analytics: the hosted service and the platform's events, both silenced
// while the automation check blocks the player unless an event is forced.
class Analytics : public AnalyticsBase {
public:
    Analytics();

    void Initialize(Engine::Behaviour* runner) override;
    void LogEvent(const std::string& eventName, const HostedEventData& data, bool isForce) override;
    void LogEvent(const std::string& eventName, const PlatformEventData& data, bool isForce) override;
    // Only the first five arguments are reported.
    void LogCustomAdImpression(const std::string& eventKey, const std::string& placementID,
                               const std::string& placementType, double payableAmount,
                               const std::string& precision, const std::string& networkPlacement,
                               const std::string& placement, const std::string& creativeIdentifier,
                               const std::string& calledFrom, const std::string& userId,
                               const std::string& idfv, const std::string& idfa, const std::string& isHT,
                               const std::string& tnImpressionId, int free_space) override;
    void LogAdImpression(const std::string& eventKey, const std::string& platform, const std::string& source,
                         const std::string& placementID, const std::string& placementType,
                         double payableAmount, const std::string& precision,
                         const std::string& networkPlacement, const std::string& placement,
                         const std::string& creativeIdentifier, const std::string& calledFrom,
                         const std::string& userId, const std::string& idfv, const std::string& idfa,
                         const std::string& isHT, const std::string& tnImpressionId, int free_space) override;
    // Throws std::invalid_argument when identifiers and consent data share a key with the report.
    void LogVPN(bool isVpnDetected, bool vdValue, const VpnResponse& vpnResponse,
                const std::string& vpnInterfaceName, const std::map<std::string, std::string>& identifiers,
                const std::map<std::string, std::string>& consentData) override;
    void SetUserId(const std::string& userId) override;
    // The integer and float forms stay the base's no-ops.
    using AnalyticsBase::SetUserProperty;
    void SetUserProperty(const std::string& property, const std::string& value) override;
    std::map<std::string, std::string> GetUserProperties() override;
    void SetTestGroupVariant(const std::string& group, const std::string& variant) override;
    void SetTestGroupVariants(const std::map<std::string, std::string>& variants) override;
    std::vector<std::map<std::string, std::string>> GetTestGroups() override;

    // True while the SDK root's automation check has the player blocked; false when any part is missing.
    bool IsFraudBlocked() const;

    static constexpr const char* QUEUE_PREFS_KEY = "Analytics_EventQueue";
    // Events kept at most; beyond it the oldest are dropped, so a long time offline cannot grow the
    // store (rewritten on every event) without end.
    static constexpr size_t kMaxQueuedEvents = 1000;
    // How long one upload may take before the pass leaves it queued, in seconds of game time.
    static constexpr float kSendTimeoutSeconds = 5.0f;

    // Data files (paths under the data folder) holding one event schema each.
    std::vector<std::string> _eventSchemaJsonFiles;

    // The schema's parameters of the event in schema order, converted; the caller's data when no schema
    // applies.
    PlatformEventData ValidateAndTransformParameters(const std::string& eventName,
                                                     const PlatformEventData& data);
    static PlatformValue ConvertParameterValue(const PlatformValue& value, const std::string& targetType);
    void LoadEventSchemas();
    static bool ValidateJsonStructure(const std::string& jsonText, const std::string& fileName);
    void LoadEventQueue();
    void SaveEventQueue();
    // The API client exists, is initialized, its status call has ended and the network is reachable.
    bool IsReadyToSend() const;
    Engine::Routine TryProcessQueue();
    Engine::Routine ProcessAllEvents();

    // Oldest first: the JSON text of each event not yet accepted by the events endpoint.
    const std::vector<std::string>& EventQueue() const { return _eventQueue; }
    const std::map<std::string, EventSchema>& EventSchemas() const { return _eventSchemas; }
    bool IsProcessingQueue() const { return _isProcessingQueue; }

    void DeclareFields(Engine::FieldRegistry& fields) override;

protected:
    std::map<std::string, EventSchema> _eventSchemas;
    bool _schemasLoaded = false;
    APIService* _apiService = nullptr;
    Engine::Ref<Engine::Behaviour> _runner;
    std::vector<std::string> _eventQueue;
    bool _isProcessingQueue = false;
    std::map<std::string, std::string> _userProperties;
    // Group to variant, in the order the groups were first set.
    std::vector<std::pair<std::string, std::string>> _testGroups;

private:
    static Externals::HostedAnalytics& Hosted() { return Externals::HostedAnalytics::Default(); }
    bool IsAnalyticsEnabled() const;
    void DropOldest();
};

} // namespace TessorinSDK
