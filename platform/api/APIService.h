#pragma once

#include <functional>
#include <map>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Serialization.h"
#include "api/EventTracker.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

// The game API's remote-configurable settings.
class APISettings : public Engine::Serializable {};

// The service through which the rest of the SDK reaches the platform's game API.
class APIService : public TNService {
public:
    APIService() { serviceName = "APIService"; }

    APISettings _settings;
    APISettings _default_settings;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // The client's event tracker; null while the client does not exist.
    virtual TessorinApi::EventTracker* EventTracker() const { return nullptr; }
    // The platform user id that the client's status reply gave; empty while there is no client.
    virtual std::string ClientUserId() const { return ""; }
    // The client's trust flag from the status reply; false while there is no client.
    virtual bool IsHighlyTrustedUser() const { return false; }
    // The client exists and its status call has finished, with success or error.
    virtual bool IsStatusComplete() const { return false; }

    // Asks the platform's location-attributes endpoint on `runner`; the answer is not read.
    virtual void CheckConsentRegion(Engine::Behaviour* runner);

    // The platform's sanity check of this install (VPN and user validity). onSuccess gets the
    // reply's body, onError a description when every attempt failed. Header "vd" says
    // isVpnDetected unless isSkipVpnCheck. The request runs as a routine on `runner`.
    virtual void CheckVPN(Engine::Behaviour* runner, const std::map<std::string, std::string>& identifiers,
                          const std::map<std::string, std::string>& consentData,
                          std::function<void(const std::string&)> onSuccess,
                          std::function<void(const std::string&)> onError, bool isSkipVpnCheck,
                          bool isVpnDetected);
};

} // namespace TessorinSDK
