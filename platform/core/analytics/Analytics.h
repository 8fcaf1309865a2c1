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
#include "Engine/ScriptableObject.h"
#include "Externals/HostedAnalytics.h"
#include "core/startup/VpnResponse.h"

namespace TessorinSDK {

class APIService;

using HostedParameter = Externals::AnalyticsParameter;
// The hosted sink's payload: nothing, text pairs, or a list of text and number parameters.
using HostedEventData =
    std::variant<std::monostate, std::map<std::string, std::string>, std::vector<HostedParameter>>;

// A value of a platform event.
using PlatformValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string>;
// A platform event's parameters in the caller's order.
using PlatformEventData = std::vector<std::pair<std::string, PlatformValue>>;

// Where the platform sink hands an event once it has passed its gates. The validated,
// persisted queue that sends to the platform's events endpoint takes this place later;
// until then events are kept in memory.
class PlatformEventSink {
public:
    struct Event {
        std::string name;
        PlatformEventData data;
    };

    virtual ~PlatformEventSink() = default;
    virtual void Accept(const std::string& eventName, const PlatformEventData& data) {
        _events.push_back({eventName, data});
    }
    const std::vector<Event>& Events() const { return _events; }

private:
    std::vector<Event> _events;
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

    // The platform sink's destination; never null.
    PlatformEventSink& PlatformEvents() const { return *_platformSink; }
    void SetPlatformEventSink(std::shared_ptr<PlatformEventSink> sink);

protected:
    // The stored queue and the event schemas of the platform sink; nothing to load until it is built.
    virtual void LoadEventQueue() {}
    virtual void LoadEventSchemas() {}

    APIService* _apiService = nullptr;
    Engine::Ref<Engine::Behaviour> _runner;
    std::map<std::string, std::string> _userProperties;
    // Group to variant, in the order the groups were first set.
    std::vector<std::pair<std::string, std::string>> _testGroups;

private:
    static Externals::HostedAnalytics& Hosted() { return Externals::HostedAnalytics::Default(); }
    bool IsAnalyticsEnabled() const;

    std::shared_ptr<PlatformEventSink> _platformSink;
};

} // namespace TessorinSDK
