#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/ScriptableObject.h"
#include "core/VpnResponse.h"

namespace TessorinSDK {

using AnalyticsValue = std::variant<std::string, int64_t, double, bool>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// Analytics as the SDK root drives it at start-up.
class AnalyticsBase : public Engine::ScriptableObject {
public:
    virtual void Initialize(Engine::Behaviour* runner) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetTestGroupVariants(const std::map<std::string, std::string>& variants) = 0;
    // The hosted analytics service's event with object parameters.
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters = {},
                          bool isForce = false) = 0;
    // The VPN report after each sanity-check answer.
    virtual void LogVPN(bool isVpnDetected, bool vdValue, const VpnResponse& vpnResponse,
                        const std::string& vpnInterfaceName, const std::map<std::string, std::string>& identifiers,
                        const std::map<std::string, std::string>& consentData) {}
};

// Until the hosted analytics service is wired, events are kept in memory and
// the asset reports ready as soon as it is initialized.
class Analytics : public AnalyticsBase {
public:
    struct LoggedEvent {
        std::string name;
        AnalyticsParameters parameters;
        bool isForce = false;
    };

    void Initialize(Engine::Behaviour* runner) override { _isInitialized = true; }
    bool IsInitialized() const override { return _isInitialized; }
    void SetTestGroupVariants(const std::map<std::string, std::string>& variants) override {
        for (const auto& [group, variant] : variants)
            _testGroups[group] = variant;
    }
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters = {},
                  bool isForce = false) override {
        _events.push_back({eventName, parameters, isForce});
    }

    const std::vector<LoggedEvent>& Events() const { return _events; }
    const std::map<std::string, std::string>& TestGroups() const { return _testGroups; }

private:
    bool _isInitialized = false;
    std::vector<LoggedEvent> _events;
    std::map<std::string, std::string> _testGroups;
};

} // namespace TessorinSDK
