#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Externals/IdentityEnvelopeSdk.h"
#include "api/requests/ReplyRecords.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class APIService;
class UserService;
class LiveRampHandler;

// Configuration of the identity envelope handed to the ad SDKs.
class LiveRamp : public TNMetaComponentScriptableObject {
public:
    LiveRamp() { componentName = "LiveRamp"; }

    bool enabled = true;
    // Passed to the identity-envelope SDK.
    std::string configId;
    // The identity source's key under which the ad SDKs get the envelope.
    std::string envelopeSourceKey = "rampid.envelope";

    LiveRampHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Once per run: the platform's go-ahead, the player's consent, the hashed e-mail, the envelope,
// and the envelope to the mediation, bidding and audio-ad SDKs. Any failed step ends the chain.
// The hashed e-mail and the envelope identify the player: they are never logged.
class LiveRampHandler : public TNMetaComponentT<LiveRamp> {
public:
    using StatusResponse = TessorinApi::Requests::LiveRamp::LiveRampStatusResponse;
    using EmailHashResponse = TessorinApi::Requests::LiveRamp::LiveRampEmailHashResponse;

    // Set in the handler's template; the user service falls back to the SDK root's.
    std::shared_ptr<APIService> _apiService;
    std::shared_ptr<UserService> _userService;

    std::string Envelope;

    void Initialize() override;
    void Cleanup() override { TNMetaComponentT::Cleanup(); }
    void DisposeSelf();

    void OnCheckStatusSuccess(const std::optional<StatusResponse>& response);
    void OnCheckStatusFailed(const std::string&) {}
    void GetHashedEmail();
    void OnHashedEmailRecieved(const std::optional<EmailHashResponse>& response);
    void OnHashedEmailFailed(const std::string&) {}
    void CreateNativeInstance();
    void CompletionCallback_OnSuccess();
    void CompletionCallback_OnError(const std::string&) {}
    void EmailCallback_OnSuccess(const Externals::IdentityEnvelope& envelope);
    void EmailCallback_OnError(const std::string&) {}
    void GlobalCallback_OnEventFired(const std::string&) {}
    void GlobalCallback_OnError(const std::string&) {}

private:
    UserService* Users() const;

    std::shared_ptr<Externals::IdentityEnvelopeManager> _liveRampSdk;
    std::shared_ptr<Externals::IdentityEnvelopeCallback> _globalCallback;
    std::optional<EmailHashResponse> _hashedEmailResponse;
    int _eventToken = 0;
    int _errorToken = 0;
};

} // namespace TessorinSDK
