/*
 * Makes an RSA key pair on a worker thread, signs score texts with it and passes the public key to
 * the API client in a handshake. The worker first builds the key and then serves a queue of
 * signing jobs; callers get a pending result at once, or sign directly when the key is ready. An
 * atomic flag publishes the finished key, while a mutex guards the queue, the cancel flag and the
 * probe. Handshakes run as coroutines that wait for the key, the user service and consent, and a
 * changed user id brings a new one.
 */
#include "api/ScoreEncryption.h"

#include "Engine/Debug.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "Engine/Base64.h"
#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

// The DER header of a SubjectPublicKeyInfo for an RSA key whose modulus integer is 257 bytes.
constexpr const char* kPublicKeyHeader = "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA";
constexpr int kKeyBits = 2048;
constexpr auto kStepPause = std::chrono::milliseconds(50);
// Tries at a key before the run goes on without one.
constexpr int kGenerateAttempts = 5;

TessorinMeta* ExistingRoot() {
    return Engine::GameObject::FindObjectOfType<TessorinMeta>(true);
}

// BN_num_bytes counts no leading zeros, so a 2048-bit modulus gives 256 bytes and 65537 gives 3
// ("AQAB"). An empty string means the parameter could not be read. The number is allocated by
// OpenSSL and must be freed here.
std::string BigNumBase64(EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &number) != 1) return "";
    std::string bytes(static_cast<size_t>(BN_num_bytes(number)), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(number);
    return Engine::Base64::Encode(bytes);
}

EVP_PKEY* GenerateKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr);
    EVP_PKEY* key = nullptr;
    // OpenSSL's default public exponent is 65537.
    if (context && EVP_PKEY_keygen_init(context) == 1 &&
        EVP_PKEY_CTX_set_rsa_keygen_bits(context, kKeyBits) == 1)
        EVP_PKEY_keygen(context, &key);
    EVP_PKEY_CTX_free(context);
    return key;
}

// SHA-256 with OpenSSL's default RSA padding, PKCS #1 v1.5. The first EVP_DigestSign call has no
// buffer and only reports the room needed; the second fills it. A 2048-bit key gives 256 bytes,
// which are 344 characters in Base64.
std::string Sign(EVP_PKEY* key, const std::string& text) {
    using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
    Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t length = 0;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        throw std::runtime_error("Cannot sign the score query");
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
        throw std::runtime_error("Cannot sign the score query");
    signature.resize(length);
    return Engine::Base64::Encode(signature);
}

} // namespace

// The done test comes first because the worker may still be writing the strings until then. A
// failed job throws its stored error. The signature is copied out, so taking it twice works.
std::string ScoreEncryption::PendingSignature::Take() const {
    if (!IsDone()) throw std::runtime_error("The score signature is not made yet");
    if (!_error.empty()) throw std::runtime_error(_error);
    return _signature;
}

// The flag is stored last, with release order, so a thread that sees it through an acquire load
// also sees both strings.
void ScoreEncryption::PendingSignature::Finish(std::string signature, std::string error) {
    _signature = std::move(signature);
    _error = std::move(error);
    _done.store(true, std::memory_order_release);
}

// What the worker makes. It writes everything before `ready`; the main thread reads nothing
// before it has seen `ready`. Once the key is there the worker signs what is queued, oldest first.
struct ScoreEncryption::Key {
    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    bool cancelled = false;
    std::deque<std::shared_ptr<PendingSignature>> queue;
    std::function<void(const std::string&)> probe;
    std::atomic<bool> ready{false};
    EVP_PKEY* rsa = nullptr;
    std::string keyXmlPub;
    std::string encodedPublic;
    std::string encodedPublicUrlFriendly;

    ~Key() { EVP_PKEY_free(rsa); }

    // Serve runs even when no key could be made, so that queued jobs get an error instead of
    // waiting for ever.
    void Run() {
        Generate();
        Serve();
    }

    // Signs with the run's key, or with `given` when there is one; the probe sees it first.
    std::string SignNow(const std::string& text, EVP_PKEY* given = nullptr) {
        // Copied under the lock and called outside it: a slow probe does not hold up SignLater,
        // and one that calls SetSigningProbe does not deadlock.
        std::function<void(const std::string&)> watch;
        {
            std::lock_guard lock(mutex);
            watch = probe;
        }
        if (watch) watch(text);
        return Sign(given ? given : rsa, text);
    }

    void Serve() {
        for (;;) {
            std::shared_ptr<PendingSignature> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return cancelled || !queue.empty(); });
                // Cancelling wins over waiting jobs; what is left in the queue goes to FailQueued.
                if (cancelled) return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            if (!ready.load(std::memory_order_acquire)) {
                job->Finish("", "The score signing key could not be made");
                continue;
            }
            // An exception that left the thread function would end the program, so it becomes the
            // job's error.
            try {
                job->Finish(SignNow(job->_text), "");
            } catch (...) {
                job->Finish("", Engine::ExceptionMessage(std::current_exception()));
            }
        }
    }

    // After the worker has ended: what it never reached fails, so nobody waits for it.
    void FailQueued() {
        std::deque<std::shared_ptr<PendingSignature>> left;
        {
            std::lock_guard lock(mutex);
            left.swap(queue);
        }
        for (auto& job : left)
            job->Finish("", "The score signer has stopped");
    }

    // The pause after a step; false once the owner is going away.
    bool Pause() {
        // wait_for returns the predicate's value, so running out the 50 ms gives true and a cancel
        // gives false early. SignLater's notification can wake the worker here as well, but the
        // predicate sends it back to waiting; Serve finds that job later by looking at the queue.
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, kStepPause, [this] { return cancelled; });
    }

    // Works in small steps, and each pause between them is a chance to stop early. If the first
    // attempt succeeds there are six pauses, about 300 ms on top of the work itself. An early
    // return leaves `ready` false.
    void Generate() {
        ready.store(false, std::memory_order_release);
        if (!Pause()) return;
        EVP_PKEY* made = nullptr;
        // A key whose modulus is not exactly 256 bytes would not fit the fixed header. A library
        // that keeps failing leaves the run without a key (reports stay kept) rather than spinning.
        for (int attempt = 0; !made && attempt < kGenerateAttempts; ++attempt) {
            if (attempt > 0 && !Pause()) return;
            made = GenerateKey();
            if (made && EVP_PKEY_get_size(made) != kKeyBits / 8) {
                EVP_PKEY_free(made);
                made = nullptr;
            }
        }
        if (!made) {
            Engine::Debug::LogError("[ScoreSend]: The score key could not be made");
            return;
        }
        // Stored before the next pause, so that after an early return ~Key still frees it.
        rsa = made;
        if (!Pause()) return;
        const std::string modulus = BigNumBase64(rsa, OSSL_PKEY_PARAM_RSA_N);
        const std::string exponent = BigNumBase64(rsa, OSSL_PKEY_PARAM_RSA_E);
        if (!Pause()) return;
        keyXmlPub = "<RSAKeyValue><Modulus>" + modulus + "</Modulus><Exponent>" + exponent +
                    "</Exponent></RSAKeyValue>";
        if (!Pause() || !Pause()) return;
        encodedPublic = AssemblePublicKey(modulus, exponent);
        encodedPublicUrlFriendly = ToUrlFriendly(encodedPublic);
        if (!Pause()) return;
        // Nothing may write to the key or its texts after this store, since readers on other
        // threads take no lock for them.
        ready.store(true, std::memory_order_release);
    }
};

ScoreEncryption::ScoreEncryption(Engine::Behaviour* engineBehaviour, UserService* userService,
                                 APIService* apiService)
    : _engineBehaviour(engineBehaviour), _key(std::make_shared<Key>()), _userService(userService),
      _apiService(apiService) {
    if (!_userService) _userService = Users();
    Key* key = _key.get();
    // The thread gets a bare pointer, which stays valid because the destructor joins the thread
    // before it lets go of `_key`.
    key->worker = std::thread([key] { key->Run(); });
    if (!_engineBehaviour) return;
    _engineBehaviour->StartCoroutine(WaitForThings([this] {
        useridLast = CurrentUserId();
        HandshakeCheck();
    }));
}

// The flag is set under the mutex so that the worker cannot test it, miss the change and sleep
// through the notification. The queue is failed only after the join, when the worker can no longer
// take jobs from it.
ScoreEncryption::~ScoreEncryption() {
    {
        std::lock_guard lock(_key->mutex);
        _key->cancelled = true;
    }
    _key->wake.notify_all();
    // A signature under way is finished first (about a millisecond); the rest fail.
    if (_key->worker.joinable()) _key->worker.join();
    _key->FailQueued();
}

// Can be called before the key is ready; the job then waits until Generate is over. The result is
// never null: after a cancel it comes back already failed.
std::shared_ptr<const ScoreEncryption::PendingSignature> ScoreEncryption::SignLater(const std::string& a) {
    auto job = std::make_shared<PendingSignature>();
    job->_text = a;
    {
        std::lock_guard lock(_key->mutex);
        // Tested and queued under one lock, so no job can slip in after the cancel and be left
        // without an answer.
        if (!_key->cancelled) {
            _key->queue.push_back(job);
            _key->wake.notify_one();
            return job;
        }
    }
    job->Finish("", "The score signer has stopped");
    return job;
}

void ScoreEncryption::SetSigningProbe(std::function<void(const std::string&)> probe) {
    std::lock_guard lock(_key->mutex);
    _key->probe = std::move(probe);
}

bool ScoreEncryption::IsInitializedKey() const {
    return _key->ready.load(std::memory_order_acquire);
}

std::string ScoreEncryption::EncodedPublic() const {
    return IsInitializedKey() ? _key->encodedPublic : "";
}

std::string ScoreEncryption::EncodedPublicUrlFriendly() const {
    return IsInitializedKey() ? _key->encodedPublicUrlFriendly : "";
}

std::string ScoreEncryption::KeyXmlPub() const {
    return IsInitializedKey() ? _key->keyXmlPub : "";
}

// A 256-byte modulus is 344 Base64 characters ending in "==". Without the padding 342 remain, and
// "ID" fills up the last group of four, so the exponent starts on a group boundary: 44 + 342 + 2 +
// 4 = 392 characters for 65537. Another modulus length would not match the fixed header.
std::string ScoreEncryption::AssemblePublicKey(const std::string& modulusBase64,
                                               const std::string& exponentBase64) {
    std::string modulus = modulusBase64;
    while (!modulus.empty() && modulus.back() == '=')
        modulus.pop_back();
    return kPublicKeyHeader + modulus + "ID" + exponentBase64;
}

std::string ScoreEncryption::ToUrlFriendly(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '+')
            out += REPLACE_PLUS;
        else if (c == '/')
            out += REPLACE_SLASH;
        else
            out += c;
    }
    return out;
}

// An empty `key` means the run's own key, and this throws until that is ready. Otherwise `key` is
// a private key in PEM form and the run's key need not exist. Signs on the calling thread, unlike
// SignLater.
std::string ScoreEncryption::GetSignature(const std::string& a, const std::string& key) const {
    if (key.empty()) {
        if (!IsInitializedKey()) throw std::runtime_error("The score signing key is not ready");
        return _key->SignNow(a);
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(key.data(), static_cast<int>(key.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> given(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!given) throw std::runtime_error("The given signing key cannot be read");
    return _key->SignNow(a, given.get());
}

// A failed lookup is not remembered, so WaitForThings can poll this until the service turns up.
UserService* ScoreEncryption::Users() const {
    if (_userService) return _userService;
    TessorinMeta* root = ExistingRoot();
    _userService = root ? root->GetService<UserService>(true) : nullptr;
    return _userService;
}

APIService* ScoreEncryption::Api() const {
    if (_apiService) return _apiService;
    TessorinMeta* root = ExistingRoot();
    return root ? root->GetService<APIService>(true) : nullptr;
}

std::string ScoreEncryption::CurrentUserId() const {
    UserService* users = _userService;
    return users ? users->UserId().value_or("") : "";
}

// The waits for the key, the user service and consent have no time limit; only the one for the
// getters gives up. The later loops use `_userService` directly because Users() has set it by
// then.
Engine::Routine ScoreEncryption::WaitForThings(std::function<void()> callback) {
    const auto wait = std::make_shared<const Engine::WaitForSeconds>(0.1f);
    co_yield nullptr;
    while (!IsInitializedKey())
        co_yield wait;
    while (!Users())
        co_yield wait;
    while (!_userService->IsConsentSet())
        co_yield wait;
    // Measured in real frame time, not in the waits' 0.1 s, as the platform's client does.
    float timer = 0.5f;
    // Each round takes off one frame's time: at 0.02 s a frame, 0.5 lasts about 25 rounds, some
    // 2.5 s of 0.1 s waits.
    while (!_userService->IsGettersDone() && timer > 0.0f) {
        co_yield wait;
        timer -= Engine::Time::UnscaledDeltaTime();
    }
    if (callback) callback();
}

// The id noted on pause is what the check on resume compares with, so a user change in between
// brings a new handshake.
void ScoreEncryption::OnApplicationPause(bool pause) {
    if (pause)
        useridLast = CurrentUserId();
    else
        HandshakeCheck();
}

// The first call has no earlier id to compare with, so it takes the current one and goes on to the
// status test. Later, with "u1" noted and "u2" current, the status is reset and a new handshake
// starts whatever the last outcome was.
void ScoreEncryption::HandshakeCheck() {
    const std::string current = CurrentUserId();
    if (!isUserIdLastSet) {
        isUserIdLastSet = true;
        useridLast = current;
    }
    if (useridLast != current) {
        handshakeStatus = HandshakeStatus::NONE;
        _Handshake();
        return;
    }
    // IN_PROGRESS and COMPLETED are left alone, so a resume with the same user does not start a
    // second handshake.
    if (handshakeStatus == HandshakeStatus::NONE ||
        (handshakeStatus == HandshakeStatus::FAILED && CheckAppInstallation(kCompanionAppPackageId)))
        _Handshake();
}

bool ScoreEncryption::CheckAppInstallation(const std::string&) const {
    return false;
}

// Stops a routine still under way, so that two do not run side by side.
void ScoreEncryption::_Handshake() {
    if (!_engineBehaviour) return;
    if (handshakeRoutine) _engineBehaviour->StopCoroutine(handshakeRoutine);
    handshakeRoutine = _engineBehaviour->StartCoroutine(HandshakeRoutine());
}

Engine::Routine ScoreEncryption::HandshakeRoutine() {
    handshakeStatus = HandshakeStatus::IN_PROGRESS;
    // The key must be ready before the handshake call, as EncodedPublicUrlFriendly is empty until
    // then.
    Engine::Routine ready = WaitForThings(nullptr);
    co_yield ready;
    APIService* api = Api();
    TessorinApi::TNAPI* client = api ? api->TessorinApi() : nullptr;
    // A reply can arrive after this object is gone, so the callbacks test `alive` before they
    // touch `this`.
    std::weak_ptr<bool> alive = _alive;
    if (!client) {
        handshakeStatus = HandshakeStatus::FAILED;
    } else {
        client->Handshake(
            EncodedPublicUrlFriendly(),
            [this, alive](auto) {
                if (!alive.expired()) handshakeStatus = HandshakeStatus::COMPLETED;
            },
            [this, alive](const std::string&) {
                if (!alive.expired()) handshakeStatus = HandshakeStatus::FAILED;
            });
    }
    co_yield nullptr;
    // Drops the handle so that _Handshake does not try to stop a routine that has ended. A reply
    // may still be on its way; its callback then sets the status.
    handshakeRoutine = Engine::Coroutine();
}

} // namespace TessorinSDK
