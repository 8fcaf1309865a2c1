#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "Engine/Event.h"

namespace TessorinSDK {

class WebSocket;
class APIService;

// Where the push channel connects. Both hosts are "host[:port]".
struct PushChannelSettings {
    // The sandbox on the game's usual port, like the game API's embedded default.
    std::string productionHost = "127.0.0.1:47800";
    // Taken when the game API's base URL contains "dev".
    std::string developmentHost = "127.0.0.1:47800";
    // Plain ws:// is allowed for a loopback host only; every other host gets wss://.
    bool plainOnLoopback = true;
    // A PEM file of the certificate authorities trusted in place of the system's; empty: the system's.
    std::string caCertificatesFile;
    // Frames received and not yet handed to the main thread. Past either bound the oldest are
    // dropped (and their ids logged); the newest frame is always kept.
    size_t maxQueuedFrames = 10000;
    size_t maxQueuedBytes = 16u << 20;
};

// Keeps one websocket open to the platform's push endpoint for one user, reconnecting with a
// bounded back-off and pausing while the app has no focus. It never reads the frames: they are
// handed on as they came, on the main thread.
class MetaMessageClient : public std::enable_shared_from_this<MetaMessageClient> {
public:
    static constexpr int32_t MAX_RECONNECT_ATTEMPTS = 5;
    static constexpr double RECONNECT_DELAY_BASE = 2.0;
    static constexpr int32_t CONNECTION_TIMEOUT_MS = 10000;

    enum class ConnectionState { Idle = 0, Connecting = 1, Connected = 2, Suspended = 3, Disposed = 4 };

    // Main thread. Shared, so that what is still on its way to the main thread finds it.
    static std::shared_ptr<MetaMessageClient> Create(std::string userId);
    static std::shared_ptr<MetaMessageClient> Create(std::string userId, PushChannelSettings settings);
    ~MetaMessageClient();
    MetaMessageClient(const MetaMessageClient&) = delete;
    MetaMessageClient& operator=(const MetaMessageClient&) = delete;

    // Read at construction; a new Application starts from the defaults.
    static const PushChannelSettings& Settings();
    static void SetSettings(PushChannelSettings settings);
    // "name[:port]" or "[v6][:port]": letters, digits, dots and hyphens, a port of 1 to 65535.
    static bool IsValidHost(const std::string& host);
    // The development host is taken when the API service is initialised, has its client, and the
    // client's base URL contains "dev" (exact case).
    static bool UsesDevelopmentHost(const APIService* api);

    void ConnectAsync();
    bool IsConnected() const;
    void SendMessageAsync(const std::string& text);
    void DisconnectAsync(bool isManual);
    void Dispose();

    // The address of one connection: endpoint, user id and package, both percent-encoded.
    std::string Address() const;
    // The recorded state; nothing decides by it.
    ConnectionState State() const;
    int32_t ReconnectAttempts() const { return _reconnectAttempts; }
    // Frames waiting for the main thread, and frames dropped over the queue's bounds since creation.
    size_t QueuedFrames() const;
    size_t DroppedFrames() const;

    Engine::Event<std::string> OnMessageReceived;
    Engine::Event<std::string> OnBinaryMessageReceived;
    Engine::Event<> OnConnected;
    Engine::Event<> OnDisconnected;
    Engine::Event<std::string> OnError;

private:
    struct Passkey {};

public:
    MetaMessageClient(Passkey, std::string userId, PushChannelSettings settings);

private:
    struct CancellationSource {
        std::atomic<bool> cancelled{false};
    };
    // What the socket's handlers touch from the worker thread: flags, the state and its lock.
    struct Flags {
        std::atomic<bool> isDisposed{false};
        std::atomic<bool> isManuallyDisconnecting{false};
        std::atomic<bool> isSuspended{false};
        std::atomic<bool> isRetryLoopRunning{false};
        // Main thread only: the token of the loop that set isRetryLoopRunning, so a cancelled loop
        // winding down neither blocks nor clears the flag of the one that replaced it.
        std::shared_ptr<CancellationSource> runningToken;
        mutable std::mutex stateLock;
        ConnectionState state = ConnectionState::Idle;
        void SetState(ConnectionState value);
    };
    struct AttemptResult;
    struct RetryLoop;
    struct FrameQueue;

    void Init();
    // `afterDrop`: the close of a connection that had opened; a loop still running then starts
    // again once it ends, since the success it is about to read is gone.
    void StartRetryLoop(const std::string& reason, bool afterDrop = false);
    // Main thread: hands the frames received since the last drain to the listeners.
    void DrainFrames();
    void CancelRetryLoop();
    void SetSuspended(bool suspended, const std::string& reason);
    void OnApplicationFocus(bool hasFocus);
    // The first half of one connect attempt; the retry loop waits for its result.
    std::shared_ptr<AttemptResult> BeginConnect();
    void CleanupSocket();

    std::shared_ptr<WebSocket> _webSocket;
    std::string _userId;
    std::string _packageName;
    bool _isDevUrl = false;
    int32_t _reconnectAttempts = 0;
    std::shared_ptr<Flags> _flags = std::make_shared<Flags>();
    std::shared_ptr<CancellationSource> _retryCts = std::make_shared<CancellationSource>();
    // One permit: at most one connect attempt at a time.
    std::shared_ptr<std::atomic<bool>> _connectionSemaphore = std::make_shared<std::atomic<bool>>(false);
    std::mt19937 _jitter{std::random_device{}()};
    PushChannelSettings _settings;
    std::shared_ptr<FrameQueue> _frames;
    // Main thread: the reason of a drop refused while a loop ran.
    std::optional<std::string> _restartAfterDrop;
    bool _focusSubscribed = false;
};

} // namespace TessorinSDK
