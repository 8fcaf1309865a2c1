#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Serialization.h"
#include "Engine/Task.h"
#include "api/EventTracker.h"
#include "api/requests/OrderedStringMap.h"
#include "core/root/TNService.h"

namespace TessorinApi {
class TNAPI;
}

namespace tessorin::gameapi::offers {
class UserOffer;
enum OfferType : int;
} // namespace tessorin::gameapi::offers

namespace TessorinSDK {

class APIServiceOffersHandler;

// The game API's remote-configurable settings.
class APISettings : public Engine::Serializable {
public:
    // The sandbox on its usual port: the game's embedded default, so no build talks to a host by accident.
    static constexpr const char* kDefaultApiBaseUrl = "http://127.0.0.1:47800";
    static constexpr const char* kDefaultConsentRegionUrl =
        "http://127.0.0.1:47800/plarnest/location/attributes";
    // The platform's events endpoint: a full address of its own, not under the base URL.
    static constexpr const char* kDefaultEventsEndpointUrl = "http://127.0.0.1:47800/platform/events";
    // The sandbox's credentials, enciphered; never logged.
    static constexpr const char* kDefaultAuthNameE =
        "34nOsWz8x5Z2h6eUqWRkDmwgh48+17A+yaglQj6moC8jpmp8gf2tFbRGtqkJQwk8";
    static constexpr const char* kDefaultAuthPassE =
        "34nOsWz8x5Z2h6eUqWRkDmwgh48+17A+yaglQj6moC8jpmp8gf2tFbRGtqkJQwk8";

    bool enabled = true;
    bool isUnifiedIdEnabled = true;
    std::string apiBaseUrl = kDefaultApiBaseUrl;
    std::string authNameE = kDefaultAuthNameE;
    std::string authPassE = kDefaultAuthPassE;
    int32_t eventTrackerCooldown = 30;
    int32_t sessionKeepAliveIntervalInMinutes = 5;
    // The platform user API's location-attributes address, a setting so that a sandbox can answer it.
    std::string consentRegionUrl = kDefaultConsentRegionUrl;
    std::string eventsEndpointUrl = kDefaultEventsEndpointUrl;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("enabled", enabled)
            .Field("isUnifiedIdEnabled", isUnifiedIdEnabled)
            .Field("apiBaseUrl", apiBaseUrl)
            .Field("authNameE", authNameE)
            .Field("authPassE", authPassE)
            .Field("eventTrackerCooldown", eventTrackerCooldown)
            .Field("sessionKeepAliveIntervalInMinutes", sessionKeepAliveIntervalInMinutes)
            .Field("consentRegionUrl", consentRegionUrl)
            .Field("eventsEndpointUrl", eventsEndpointUrl);
    }
};

// The service through which the rest of the SDK reaches the platform's game API.
class APIService : public TNService {
public:
    // What the reward-bonus popups ask: the active user offer of a type, if the player has one.
    struct RewardBonusOfferStatus {
        bool ShouldShow = false;
        std::shared_ptr<const tessorin::gameapi::offers::UserOffer> RewardedOffer;
    };

    APIService();

    APISettings _settings;
    APISettings _default_settings;
    Engine::Ref<TessorinApi::TNAPI> _tessorinApi;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    TessorinApi::TNAPI* TessorinApi() const;
    // The client's event tracker; null while the client does not exist or its status call runs.
    virtual TessorinApi::EventTracker* EventTracker() const;
    // The client exists and its status call has finished, with success or error.
    virtual bool IsStatusComplete() const;
    // The client's trust flag from the status reply; false while there is no client.
    virtual bool IsHighlyTrustedUser() const;
    // The platform user id that the client's status reply gave; empty while there is no client.
    virtual std::string ClientUserId() const;
    std::string LFTString() const;

    // Asks the platform's location-attributes endpoint on `runner`; the answer is not read.
    virtual void CheckConsentRegion(Engine::Behaviour* runner);

    // The platform's sanity check of this install (VPN and user validity). onSuccess gets the
    // reply's body, onError a description when every attempt failed. Header "vd" says
    // isVpnDetected unless isSkipVpnCheck. The request runs as a routine on `runner`.
    virtual void CheckVPN(Engine::Behaviour* runner, const OrderedStringMap& identifiers,
                          const OrderedStringMap& consentData,
                          std::function<void(const std::string&)> onSuccess,
                          std::function<void(const std::string&)> onError, bool isSkipVpnCheck,
                          bool isVpnDetected);

    // "name=value" pairs joined by "&", empty values left out, both parts percent-encoded;
    // a leading "&" when asked and anything was written.
    static std::string ToParamsString(const std::optional<OrderedStringMap>& data, bool isAppendSymbol);

    // The HTTP Basic credential text, built once from the built-in settings.
    const std::string& Credentials() const { return _credentials; }

    // Reward offers, answered by the offers cache that Initialize makes; before it, none and false.
    Engine::Task<RewardBonusOfferStatus> GetInactivityRewardOfferStatus();
    Engine::Task<RewardBonusOfferStatus> GetMidRewardOfferStatus();
    Engine::Task<RewardBonusOfferStatus> GetEndRewardOfferStatus();
    Engine::Task<RewardBonusOfferStatus> GetRewardOfferStatus(tessorin::gameapi::offers::OfferType offerType);
    // Sends nothing when the ad did not succeed.
    Engine::Task<bool> ClaimRewardOffer(tessorin::gameapi::offers::OfferType offerType, bool isAdSuccess);
    Engine::Task<bool> DismissRewardOffer(tessorin::gameapi::offers::OfferType offerType);

    const std::shared_ptr<APIServiceOffersHandler>& OffersHandler() const { return _offersHandler; }

private:
    std::shared_ptr<APIServiceOffersHandler> _offersHandler;
    std::string _credentials;
};

} // namespace TessorinSDK
