/*
 * Runs a chain of asynchronous requests that ends with an identity envelope being handed to the ad
 * SDKs. Initialize asks the API client for a status, and each success handler starts the next
 * step; a failed or empty reply starts nothing further. State passes between steps in members, so
 * the hashed e-mail reply has to be stored before the native manager is created. Callbacks hold an
 * Engine::Ref and look the handler up again on arrival, and the reply is dropped when that lookup
 * yields null.
 */
#include "ads/LiveRamp.h"

#include <algorithm>
#include <cctype>

#include "Externals/AdIdentitySdks.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

bool IsBlank(const std::string& text) {
    // Empty text counts as blank too, because all_of is true for an empty range. The unsigned char
    // parameter matters: isspace is undefined for negative char values, which UTF-8 bytes can be.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

LiveRampHandler* LiveRamp::GetHandler() const {
    return dynamic_cast<LiveRampHandler*>(handler.Get());
}

void LiveRamp::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("configId", configId)
        .Field("envelopeSourceKey", envelopeSourceKey);
}

UserService* LiveRampHandler::Users() const {
    if (_userService) return _userService.get();
    return TessorinMeta::GetServiceStatic<UserService>();
}

void LiveRampHandler::Initialize() {
    TNMetaComponentT::Initialize();
    Externals::IdentityEnvelopeSdk::SetLoggingEnabled(false);
    // Reported before any network step: nothing waits for the chain.
    OnInitializationSuccess();
    auto* client = _apiService ? _apiService->TessorinApi() : nullptr;
    // Without an API client the chain ends here, after success has already been reported.
    if (!client) return;
    Engine::Ref<LiveRampHandler> self(this);
    client->CheckLiveRampStatus(
        [self](std::optional<StatusResponse> response) {
            if (auto* live = self.Get()) live->OnCheckStatusSuccess(response);
        },
        [self](const std::string& error) {
            if (auto* live = self.Get()) live->OnCheckStatusFailed(error);
        });
}

void LiveRampHandler::OnCheckStatusSuccess(const std::optional<StatusResponse>& response) {
    if (!response || !response->shouldUseRampId) return;
    auto* users = Users();
    auto* consent = users ? users->UserCentrics() : nullptr;
    // A missing user service or consent controller counts as a refusal, so no hashed e-mail is
    // requested.
    if (!consent || !consent->GetConsentLiveRamp()) return;
    GetHashedEmail();
}

void LiveRampHandler::GetHashedEmail() {
    auto* client = _apiService ? _apiService->TessorinApi() : nullptr;
    if (!client) return;
    Engine::Ref<LiveRampHandler> self(this);
    client->UpdateLiveRampHashedEmail(
        [self](std::optional<EmailHashResponse> response) {
            if (auto* live = self.Get()) live->OnHashedEmailRecieved(response);
        },
        [self](const std::string& error) {
            if (auto* live = self.Get()) live->OnHashedEmailFailed(error);
        });
}

void LiveRampHandler::OnHashedEmailRecieved(const std::optional<EmailHashResponse>& response) {
    if (!response) return;
    // Stored before the manager starts, because CompletionCallback_OnSuccess reads it and gives up
    // when it is absent.
    _hashedEmailResponse = response;
    CreateNativeInstance();
}

void LiveRampHandler::CreateNativeInstance() {
    auto* users = Users();
    _liveRampSdk = Externals::IdentityEnvelopeSdk::CreateManager();
    _globalCallback = std::make_shared<Externals::IdentityEnvelopeCallback>();
    Engine::Ref<LiveRampHandler> self(this);
    // The token is kept so that DisposeSelf can remove this very listener.
    _eventToken = _globalCallback->OnEventFired.Add([self](const std::string& event) {
        if (auto* live = self.Get()) live->GlobalCallback_OnEventFired(event);
    });
    _errorToken = _globalCallback->OnError.Add([self](const std::string& error) {
        if (auto* live = self.Get()) live->GlobalCallback_OnError(error);
    });
    // Attached ahead of Initialize, so events raised during start-up already have a receiver.
    _liveRampSdk->SetCallback(_globalCallback);
    Externals::IdentityEnvelopeConfiguration configuration;
    configuration.configId = _config ? _config->configId : "";
    configuration.apiKey = "";
    configuration.testMode = false;
    configuration.logToFile = false;
    auto* consent = users ? users->UserCentrics() : nullptr;
    // Set when a controller exists and the region is CCPA or is not GDPR. With both flags false it
    // is set; with GDPR alone true, or with no controller, it is left untouched.
    if (consent && (consent->IsCcpaRegion || !consent->IsGdprRegion))
        Externals::IdentityEnvelopeSdk::SetConsentForNoLegislation(true);
    _liveRampSdk->Initialize(
        configuration,
        [self] {
            if (auto* live = self.Get()) live->CompletionCallback_OnSuccess();
        },
        [self](const std::string& error) {
            if (auto* live = self.Get()) live->CompletionCallback_OnError(error);
        });
}

void LiveRampHandler::CompletionCallback_OnSuccess() {
    // DisposeSelf clears the manager, so a completion that arrives after disposal stops here.
    if (!_liveRampSdk || !_hashedEmailResponse) return;
    // The hashes are filled in by position, so their order must match the fields of
    // HashedEmailIdentifier.
    const Externals::HashedEmailIdentifier identifier{_hashedEmailResponse->SHA256,
                                                      _hashedEmailResponse->SHA1, _hashedEmailResponse->MD5};
    Engine::Ref<LiveRampHandler> self(this);
    _liveRampSdk->RequestEnvelope(
        identifier,
        [self](const Externals::IdentityEnvelope& envelope) {
            if (auto* live = self.Get()) live->EmailCallback_OnSuccess(envelope);
        },
        [self](const std::string& error) {
            if (auto* live = self.Get()) live->EmailCallback_OnError(error);
        });
}

void LiveRampHandler::EmailCallback_OnSuccess(const Externals::IdentityEnvelope& envelope) {
    const std::string text = envelope.GetEnvelope();
    // A blank envelope leaves the stored one and the ad SDKs as they were.
    if (IsBlank(text)) return;
    Envelope = text;
    const std::string key = _config ? _config->envelopeSourceKey : "";
    Externals::AdIdentitySdks::SetMediationExtraParameter(key, text);
    Externals::AdIdentitySdks::SetBiddingTargetingEnvelope(text);
    Externals::AdIdentitySdks::SetBiddingPublisherUnifiedIds({{key, text}});
    Externals::AdIdentitySdks::SetAudioExtendedUserId(key, text);
}

// Listeners are removed while the callback object still exists, then the SDK is reset and the
// manager disposed. A second call finds both pointers null and repeats just the reset.
void LiveRampHandler::DisposeSelf() {
    if (_globalCallback) {
        _globalCallback->OnEventFired.Remove(_eventToken);
        _globalCallback->OnError.Remove(_errorToken);
        _globalCallback = nullptr;
    }
    Externals::IdentityEnvelopeSdk::ResetSdk();
    if (_liveRampSdk) _liveRampSdk->Dispose();
    _liveRampSdk = nullptr;
}

} // namespace TessorinSDK
