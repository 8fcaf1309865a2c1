#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Engine/Routine.h"

namespace Engine {
class Behaviour;
}

namespace TessorinSDK {

class APIService;
class UserService;

// Signs score reports with an RSA key pair made afresh on each run (2048 bits, exponent 65537,
// PKCS#1 v1.5 with SHA-256) and registers its public key with the platform (the handshake).
// The pair is made on a worker thread; the main thread reads it only after the ready flag,
// which the worker sets last. The same worker then makes the reports' signatures, one at a time in
// the order asked, so no frame waits on RSA. The private key never leaves this object: not logged,
// not stored.
class ScoreEncryption {
    struct Key;

public:
    enum class HandshakeStatus : int32_t { NONE = 0, COMPLETED = 1, FAILED = 2, IN_PROGRESS = 9 };

    // A signature the worker makes. The worker writes the outcome before `done`; the main thread
    // reads it only after it has seen `done`.
    class PendingSignature {
    public:
        bool IsDone() const { return _done.load(std::memory_order_acquire); }
        // Once done: the standard Base64 signature; throws std::runtime_error when none was made.
        std::string Take() const;

    private:
        friend class ScoreEncryption;
        friend struct Key;
        void Finish(std::string signature, std::string error);
        std::string _text;
        std::string _signature;
        std::string _error;
        std::atomic<bool> _done{false};
    };

    static constexpr const char* REPLACE_SLASH = "%2F";
    static constexpr const char* REPLACE_PLUS = "%2B";
    // The platform's companion app, whose presence allows a new handshake after a failed one.
    static constexpr const char* kCompanionAppPackageId = "com.tessorin.app";

    // Starts key generation and, once the key, consent and identifiers are there, the handshake;
    // its routines run on `engineBehaviour`. The services default to the SDK root's initialised ones.
    explicit ScoreEncryption(Engine::Behaviour* engineBehaviour, UserService* userService = nullptr,
                             APIService* apiService = nullptr);
    ~ScoreEncryption();
    ScoreEncryption(const ScoreEncryption&) = delete;
    ScoreEncryption& operator=(const ScoreEncryption&) = delete;

    // Standard Base64 of the RSA signature of the UTF-8 text; `key` (a PEM private key) when
    // given, else the run's key. Throws std::runtime_error when the key is missing or signing fails.
    std::string GetSignature(const std::string& a, const std::string& key = "") const;
    // Queues the text for the worker, behind the key and the texts queued before it. Ends as a
    // failure when the key cannot be made or this object goes first.
    std::shared_ptr<const PendingSignature> SignLater(const std::string& a);
    // Tests: called with the text on the thread that is about to sign it, before each signature.
    void SetSigningProbe(std::function<void(const std::string&)> probe);
    static std::string ToUrlFriendly(const std::string& s);

    bool IsKeySended() const { return handshakeStatus == HandshakeStatus::COMPLETED; }
    HandshakeStatus GetHandshakeStatus() const { return handshakeStatus; }
    // The key texts are ready (read with acquire ordering).
    bool IsInitializedKey() const;
    // Empty until the key is ready.
    std::string EncodedPublic() const;
    std::string EncodedPublicUrlFriendly() const;
    std::string KeyXmlPub() const;

    void OnApplicationPause(bool pause);
    void HandshakeCheck();
    // No bridge to the Android runtime here: nothing counts as installed.
    bool CheckAppInstallation(const std::string& bundleId) const;

    // The public-key text from the key's Base64 modulus and exponent: the fixed DER header of a
    // 2048-bit key, the modulus without its padding, "ID" and the exponent.
    static std::string AssemblePublicKey(const std::string& modulusBase64, const std::string& exponentBase64);

private:
    Engine::Routine WaitForThings(std::function<void()> callback);
    Engine::Routine HandshakeRoutine();
    void _Handshake();
    std::string CurrentUserId() const;
    UserService* Users() const;
    APIService* Api() const;

    Engine::Behaviour* _engineBehaviour = nullptr;
    std::shared_ptr<Key> _key;
    mutable UserService* _userService = nullptr;
    APIService* _apiService = nullptr;
    std::string useridLast;
    bool isUserIdLastSet = false;
    Engine::Coroutine handshakeRoutine;
    HandshakeStatus handshakeStatus = HandshakeStatus::NONE;
    // Cleared when this object goes, so late client answers change nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace TessorinSDK
