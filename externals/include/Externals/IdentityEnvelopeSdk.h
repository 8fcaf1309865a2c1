#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Externals/AdSdkCallbacks.h"

namespace Externals {

// The identity-envelope SDK: from a player's hashed e-mail it derives an encoded identity token,
// the envelope, that ad SDKs take as a publisher-provided identity. Here the envelope comes from
// the script; answers come as AdSdkCallbacks says. What the program handed over is recorded for
// tests and never logged: hashed e-mails and envelopes identify the player.

struct IdentityEnvelopeConfiguration {
    std::string configId;
    std::string apiKey{};
    bool testMode = false;
    bool logToFile = false;
};

struct HashedEmailIdentifier {
    std::string sha256;
    std::string sha1;
    std::string md5;
};

struct IdentityEnvelope {
    std::string envelope;
    const std::string& GetEnvelope() const { return envelope; }
};

// The manager's callback object: events the SDK fires and errors outside a request.
class IdentityEnvelopeCallback {
public:
    AdSdkEvent<const std::string&> OnEventFired;
    AdSdkEvent<const std::string&> OnError;
};

class IdentityEnvelopeManager {
public:
    using Success = std::function<void()>;
    using Error = std::function<void(const std::string&)>;
    using EnvelopeSuccess = std::function<void(const IdentityEnvelope&)>;

    void SetCallback(std::shared_ptr<IdentityEnvelopeCallback> callback);
    void Initialize(const IdentityEnvelopeConfiguration& configuration, Success onSuccess, Error onError);
    void RequestEnvelope(const HashedEmailIdentifier& identifier, EnvelopeSuccess onSuccess, Error onError);
    void Dispose();
    bool IsDisposed() const { return _disposed; }

private:
    std::shared_ptr<IdentityEnvelopeCallback> _callback;
    bool _disposed = false;
};

class IdentityEnvelopeSdk {
public:
    static void SetLoggingEnabled(bool enabled);
    static void SetConsentForNoLegislation(bool given);
    static std::shared_ptr<IdentityEnvelopeManager> CreateManager();
    static void ResetSdk();

    // --- the script ---
    struct Script {
        bool initFails = false;
        std::string initError = "The configuration id is not known.";
        bool initNeverAnswers = false;
        bool envelopeFails = false;
        std::string envelopeError = "No envelope for this identifier.";
        bool envelopeNeverAnswers = false;
        // Frames before each answer (on top of the one every answer waits).
        int delayFrames = 0;
        std::string envelope = "sandbox-envelope-AxZ9";
    };
    static void SetScript(Script script);
    static Script& CurrentScript();

    struct Recorded {
        std::vector<std::string> calls;
        std::optional<bool> loggingEnabled;
        std::optional<bool> noLegislationConsent;
        std::optional<IdentityEnvelopeConfiguration> configuration;
        std::optional<HashedEmailIdentifier> identifier;
        int managers = 0;
    };
    static const Recorded& Calls();
    static void Reset();
};

} // namespace Externals
