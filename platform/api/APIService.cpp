/*
 * Connects the SDK to the game API client found on the service object and puts null-tolerant calls
 * in front of it. The constructor derives the credential text that Initialize hands to the client
 * and that the two web checks reuse. Initialize also makes the offers handler, through which the
 * reward calls run as coroutines, so before it they answer with an empty status or false. The
 * consent and VPN checks bypass the client: they build their own request helper and run it as a
 * coroutine on a behaviour the caller supplies.
 */
#include "api/APIService.h"

#include <memory>
#include <set>

#include "Engine/Base64.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Externals/AppInfo.h"
#include "api/APIServiceOffersHandler.h"
#include "api/TNAPI.h"
#include "api/crypto/CryptographyHelper.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/QueryRecord.h"
#include "api/requests/WebRequestHelper.h"
#include "core/root/ServiceSettings.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {
using EmptyRequest = TessorinApi::Requests::Empty::EmptyRequest;
using EmptyResponse = TessorinApi::Requests::Empty::EmptyResponse;
constexpr int kAttempts = 5;
} // namespace

APIService::APIService() {
    serviceName = "APIService";
    // Built once from the built-in values: later settings do not change it.
    const std::string name = CryptographyHelper::UselessDecode(_settings.authNameE);
    const std::string password = CryptographyHelper::UselessDecode(_settings.authPassE);
    _credentials = Engine::Base64::Encode(name + ":" + password);
}

void APIService::Initialize() {
    Engine::GameObject* object = serviceObject.Get();
    TessorinApi::TNAPI* client = object ? object->GetComponent<TessorinApi::TNAPI>() : nullptr;
    _tessorinApi = client;
    if (!client) {
        // Nothing can wait on a client that is not there: the service still reports, so start-up goes on.
        Engine::Debug::LogWarning("APIService: no TNAPI on the service object; the game API is not reached");
        OnInitializationSuccess();
        return;
    }
    // Success is reported whatever value arrives, so a failed client init is only logged and does
    // not hold up start-up. The callback captures this, so the service must still exist when the
    // client calls it.
    client->Init(_settings, _credentials, [this](bool value) {
        Engine::Debug::Log(std::string("API Service IsInited: ") + (value ? "True" : "False"));
        OnInitializationSuccess();
    });
    // Must be owned by a shared_ptr: the handler's coroutines call shared_from_this to stay alive
    // while suspended.
    _offersHandler = std::make_shared<APIServiceOffersHandler>(client);
}

Engine::Task<APIService::RewardBonusOfferStatus> APIService::GetInactivityRewardOfferStatus() {
    return GetRewardOfferStatus(tessorin::gameapi::offers::INACTIVITY_REWARDED_VIDEO);
}

Engine::Task<APIService::RewardBonusOfferStatus> APIService::GetMidRewardOfferStatus() {
    return GetRewardOfferStatus(tessorin::gameapi::offers::REWARDED_VIDEO);
}

// Asks for the same offer type as the mid-game call, so both are answered from the same cached
// offer.
Engine::Task<APIService::RewardBonusOfferStatus> APIService::GetEndRewardOfferStatus() {
    return GetRewardOfferStatus(tessorin::gameapi::offers::REWARDED_VIDEO);
}

Engine::Task<APIService::RewardBonusOfferStatus>
APIService::GetRewardOfferStatus(tessorin::gameapi::offers::OfferType offerType) {
    // The local copy keeps the handler alive while this coroutine is suspended, whatever happens
    // to the member meanwhile.
    std::shared_ptr<APIServiceOffersHandler> handler = _offersHandler;
    if (!handler) co_return RewardBonusOfferStatus{};
    Engine::Task<std::optional<tessorin::gameapi::offers::UserOffer>> found =
        handler->TryGetUserOffer(offerType);
    std::optional<tessorin::gameapi::offers::UserOffer> offer = co_await found;
    RewardBonusOfferStatus status;
    if (offer)
        status.RewardedOffer =
            std::make_shared<const tessorin::gameapi::offers::UserOffer>(std::move(*offer));
    // Derived from the pointer, so ShouldShow is true exactly when RewardedOffer can be
    // dereferenced.
    status.ShouldShow = status.RewardedOffer != nullptr;
    co_return status;
}

Engine::Task<bool> APIService::ClaimRewardOffer(tessorin::gameapi::offers::OfferType offerType,
                                                bool isAdSuccess) {
    std::shared_ptr<APIServiceOffersHandler> handler = _offersHandler;
    // Tested before the handler is asked, so an unsuccessful ad neither consumes an offer nor
    // causes one to be fetched or created.
    if (!isAdSuccess || !handler) co_return false;
    Engine::Task<bool> consumed = handler->TryConsumeOffer(offerType);
    const bool result = co_await consumed;
    co_return result;
}

Engine::Task<bool> APIService::DismissRewardOffer(tessorin::gameapi::offers::OfferType offerType) {
    std::shared_ptr<APIServiceOffersHandler> handler = _offersHandler;
    if (!handler) co_return false;
    Engine::Task<bool> dismissed = handler->TryDismissOffer(offerType);
    const bool result = co_await dismissed;
    co_return result;
}

TessorinApi::TNAPI* APIService::TessorinApi() const {
    return _tessorinApi.Get();
}

TessorinApi::EventTracker* APIService::EventTracker() const {
    auto* client = TessorinApi();
    return client ? client->GetEventTracker() : nullptr;
}

bool APIService::IsStatusComplete() const {
    auto* client = TessorinApi();
    return client && client->IsStatusComplete();
}

bool APIService::IsHighlyTrustedUser() const {
    auto* client = TessorinApi();
    return client && client->IsHighlyTrustedUser();
}

std::string APIService::ClientUserId() const {
    auto* client = TessorinApi();
    return client ? client->UserId() : "";
}

// Empty also while the client has no status reply, so a caller cannot tell that case from a reply
// whose lft is empty.
std::string APIService::LFTString() const {
    auto* client = TessorinApi();
    if (!client || !client->GetStatusResponse()) return "";
    return client->GetStatusResponse()->lft;
}

void APIService::CheckConsentRegion(Engine::Behaviour* runner) {
    if (!runner) return;
    // The base address is empty because consentRegionUrl is a complete address of its own. The
    // helper is shared so that it can be configured here and then supply the routine.
    auto helper = std::make_shared<TessorinApi::Requests::WebRequestHelper<EmptyRequest, EmptyResponse>>(
        "", _credentials);
    helper->WithRetries(kAttempts);
    runner->StartCoroutine(
        helper->PerformGetRequestCoroutine(_settings.consentRegionUrl, EmptyRequest{}, nullptr, nullptr));
}

void APIService::CheckVPN(Engine::Behaviour* runner, const OrderedStringMap& identifiers,
                          const OrderedStringMap& consentData,
                          std::function<void(const std::string&)> onSuccess,
                          std::function<void(const std::string&)> onError, bool isSkipVpnCheck,
                          bool isVpnDetected) {
    OrderedStringMap parameters;
    std::set<std::string> names;
    // Appends a parameter in call order and returns false for a name already taken. A name counts
    // as taken even when its value is empty and ToParamsString later leaves it out.
    auto add = [&](const std::string& name, const std::string& value) {
        if (!names.insert(name).second) return false;
        parameters.emplace_back(name, value);
        return true;
    };
    auto* root = Engine::GameObject::FindObjectOfType<TessorinMeta>(true);
    auto* setting = root ? root->tessorinMetaSetting() : nullptr;
    // The chain stops at the first repeat, and the loops below then add nothing more. An
    // identifier called "package", for example, clashes with the built-in one and ends the check
    // with an error instead of sending two values under one name.
    bool unique = add("package", Externals::AppInfo::Identifier()) &&
                  add("gameVersion", Externals::AppInfo::Version()) &&
                  add("sdkVersion", setting ? setting->GetVersion() : "");
    for (const auto& [name, value] : identifiers)
        unique = unique && add(name, value);
    for (const auto& [name, value] : consentData)
        unique = unique && add(name, value);
    if (!unique) {
        if (onError) onError("The sanity check's parameters repeat a name");
        return;
    }
    if (!runner) {
        if (onError) onError("The sanity check has no component to run on");
        return;
    }
    // The skip flag wins: detected and not skipped gives "true", while detected and skipped gives
    // "false", the same as not detected.
    const bool vd = isVpnDetected && !isSkipVpnCheck;
    auto headers =
        std::make_shared<TessorinApi::Requests::WebRequestHelper<EmptyRequest, std::string>::Headers>();
    (*headers)["vd"] = vd ? "true" : "false";
    auto helper = std::make_shared<TessorinApi::Requests::WebRequestHelper<EmptyRequest, std::string>>(
        _settings.apiBaseUrl, _credentials);
    helper->WithRetries(kAttempts).WithHeaders(headers);
    // The parameters go in the query string of a GET, so the request record itself is empty. No
    // leading "&" is asked for because the "?" is already there.
    const std::string endpoint = "get/sanityCheck?" + ToParamsString(parameters, false);
    runner->StartCoroutine(helper->PerformGetRequestCoroutine(
        endpoint, EmptyRequest{},
        [onSuccess](std::string body) {
            if (onSuccess) onSuccess(body);
        },
        onError));
}

// For example a=1, b empty, c=2 gives "a=1&c=2", or "&a=1&c=2" with isAppendSymbol, ready to
// follow other parameters. No data, or only empty values, gives an empty string without the
// symbol.
std::string APIService::ToParamsString(const std::optional<OrderedStringMap>& data, bool isAppendSymbol) {
    if (!data) return "";
    std::string out;
    for (const auto& [name, value] : *data) {
        if (value.empty()) continue;
        // Tests the output and not the position, so a skipped first value leaves no stray
        // separator.
        if (!out.empty()) out += "&";
        out += TessorinApi::Requests::EscapeDataString(name) + "=" +
               TessorinApi::Requests::EscapeDataString(value);
    }
    if (isAppendSymbol && !out.empty()) return "&" + out;
    return out;
}

void APIService::UpdateFromRemoteConfig(const std::string& jsonData) {
    // The game API's settings are read as the general JSON reader reads them: a name that differs
    // only in case still applies.
    ApplyRemoteSettings(_default_settings, _settings, jsonData,
                        "No Remote Config data for APIService, using defaults",
                        "Failed to update APISettings settings from Remote Config: ",
                        Engine::FieldNameMatch::ExactThenIgnoringCase);
}

void APIService::DeclareFields(Engine::FieldRegistry& fields) {
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings).Private();
}

} // namespace TessorinSDK
