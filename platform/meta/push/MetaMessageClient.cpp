/*
 * Runs a websocket connection across two threads. A start posts a retry coroutine to the main
 * thread, which makes one attempt at a time, waits for its result and backs off after a failure.
 * The socket's handlers run on the worker thread, touch only shared flags, the attempt's result
 * and the frame queue, and post everything else to the main thread. Cancellation works by token:
 * each start gets a new one, and a loop whose token is cancelled ends at its next resume. Loops
 * and handlers hold the client weakly, so neither keeps it alive.
 */
#include "meta/push/MetaMessageClient.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Routine.h"
#include "Engine/Time.h"
#include "Externals/AppInfo.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/requests/QueryRecord.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/net/LoopbackHost.h"
#include "core/root/TessorinMeta.h"
#include "kit/core/Coroutines.h"
#include "kit/core/EngineBehaviourEvents.h"
#include "meta/push/WebSocket.h"
#include "tessorin/gameapi/MessageId.h"

namespace TessorinSDK {

namespace {

using Relay = FelsorSDK::TessoMeta::EngineBehaviourEvents;

PushChannelSettings& SettingsSlot() {
    static PushChannelSettings settings;
    // Evaluated on the first call only, so the reset is registered once; the comma expression
    // merely gives the static a value.
    static const bool registered =
        (Engine::RegisterStaticReset([] { settings = PushChannelSettings{}; }), true);
    (void)registered;
    return settings;
}

void Log(const std::string& message, const char* level = "log") {
    TessorinMeta::Log("MetaMessageClient: " + message, level);
}

double Now() {
    return Engine::Time::RealtimeSinceStartupAsDouble();
}

// Work from the socket's thread goes to the main thread; a client that is gone by then gets none.
// False when the dispatcher's queue was full.
bool PostTo(const std::weak_ptr<MetaMessageClient>& weak, std::function<void(MetaMessageClient&)> action) {
    // The lock is taken when the action runs, not when it is posted, and the local shared pointer
    // keeps the client alive until the action returns.
    return EngineMainThreadDispatcher::EnqueueStatic([weak, action = std::move(action)] {
        if (auto client = weak.lock()) action(*client);
    });
}

// A close frame with 1001 (going away) or 1011 (server error) is what a restarting or failing
// server sends: the channel must come back by itself, so those count as unclean.
bool IsCleanClose(bool closeFrame, int code) {
    // A connection lost without a close frame is unclean whatever its code. A close frame with
    // 1000 is clean and starts no reconnect.
    return closeFrame && code != 1001 && code != 1011;
}

// The id of a frame holding one InGameMessage, only to name a dropped frame in the log.
std::string FrameId(std::string_view bytes) {
    // Gives "?" when no id can be had from the bytes and "(no id)" when it is empty. A long id is
    // cut to 64 bytes before escaping, which bounds the log entry.
    const auto id = tessorin::gameapi::InGameMessageIdOf(bytes);
    if (!id) return "?";
    if (id->empty()) return "(no id)";
    return Engine::EscapeForLog(id->substr(0, 64));
}

// The connection permit, given back however the attempt ends.
struct Permit {
    // Shared with the client, so a permit that outlives the client still has a valid flag to
    // clear.
    std::shared_ptr<std::atomic<bool>> semaphore;
    Permit() = default;
    explicit Permit(std::shared_ptr<std::atomic<bool>> s) : semaphore(std::move(s)) {}
    // Moving empties the source, so its destructor does not give the permit back a second time.
    Permit(Permit&& other) noexcept : semaphore(std::move(other.semaphore)) {}
    Permit& operator=(Permit&& other) noexcept {
        Release();
        semaphore = std::move(other.semaphore);
        return *this;
    }
    ~Permit() { Release(); }
    void Release() {
        if (semaphore) *semaphore = false;
        semaphore.reset();
    }
};

} // namespace

// Set once, by whichever of open, error, close or time-out comes first.
struct MetaMessageClient::AttemptResult {
    // -1 is pending, 0 failed, 1 connected.
    std::atomic<int> value{-1};
    // The exchange succeeds only from -1, so a late time-out cannot overturn a success, nor a late
    // open a failure. Returns whether this call decided the result.
    bool Set(bool connected) {
        int expected = -1;
        return value.compare_exchange_strong(expected, connected ? 1 : 0);
    }
    bool Done() const { return value.load() >= 0; }
    bool Connected() const { return value.load() == 1; }
    Permit permit;
};

void MetaMessageClient::Flags::SetState(ConnectionState value) {
    // Disposed is final: a socket callback that arrives after disposal cannot bring the state back
    // to Idle or Connected. The lock is needed because both threads write the state.
    std::lock_guard lock(stateLock);
    if (state != ConnectionState::Disposed) state = value;
}

// Frames on their way from the socket's thread to the main thread. One drain action is posted per
// batch, so a burst takes one slot of the dispatcher's queue, not one per frame.
struct MetaMessageClient::FrameQueue {
    struct Frame {
        std::string data;
        bool binary = false;
    };
    static constexpr size_t kListedIds = 100;

    // A frame bound of 0 is raised to 1; otherwise Push would drop the very frame it had just
    // added.
    FrameQueue(size_t frames, size_t bytes) : maxFrames(std::max<size_t>(frames, 1)), maxBytes(bytes) {}

    const size_t maxFrames;
    const size_t maxBytes;
    mutable std::mutex lock;
    std::deque<Frame> frames;
    size_t bytes = 0;
    // True from the push that asks for a drain until that drain takes the batch or its posting
    // fails. Guarded by `lock`, like the other mutable fields.
    bool drainPosted = false;
    // Dropped since the last drain: the first kListedIds ids and the count.
    std::vector<std::string> droppedIds;
    size_t dropped = 0;
    size_t droppedTotal = 0;

    // Any thread. True when the caller must post a drain.
    bool Push(std::string data, bool binary) {
        std::lock_guard guard(lock);
        // The size is added before the move below empties `data`.
        bytes += data.size();
        frames.push_back({std::move(data), binary});
        // With a bound of 3 frames and 3 waiting, a fourth is appended and the first dropped. The
        // byte bound stops at one frame, so a single frame larger than maxBytes is still
        // delivered.
        while (frames.size() > maxFrames || (bytes > maxBytes && frames.size() > 1)) {
            Frame& oldest = frames.front();
            if (droppedIds.size() < kListedIds)
                droppedIds.push_back(oldest.binary ? FrameId(oldest.data) : "(text)");
            ++dropped;
            ++droppedTotal;
            // Must come before pop_front, which destroys the frame that `oldest` refers to.
            bytes -= oldest.data.size();
            frames.pop_front();
        }
        // Only the first frame of a batch asks for a drain; later ones are picked up by the one
        // already posted.
        if (drainPosted) return false;
        drainPosted = true;
        return true;
    }
    // A drain that could not be posted: the next frame tries again.
    void PostFailed() {
        std::lock_guard guard(lock);
        drainPosted = false;
    }
};

// The coroutine behind connecting and reconnecting. It locks the client afresh after each wait and
// holds no strong reference across one, so a loop that is waiting does not delay the client's
// destruction.
struct MetaMessageClient::RetryLoop {
    // Runs on the main thread; every wait resumes there.
    static Engine::Routine Run(std::weak_ptr<MetaMessageClient> weak,
                               std::shared_ptr<CancellationSource> token, std::string reason) {
        std::shared_ptr<Flags> flags;
        {
            auto self = weak.lock();
            // A later start took over before this one ran.
            if (!self || token->cancelled) co_return;
            flags = self->_flags;
            flags->isRetryLoopRunning = true;
            flags->runningToken = token;
            self->_reconnectAttempts = 0;
        }
        // Clears the running mark on every way out of the coroutine. The token comparison leaves
        // the mark alone when a newer loop has already put its own there.
        struct Running {
            std::shared_ptr<Flags> flags;
            std::shared_ptr<CancellationSource> token;
            void End() {
                if (flags->runningToken != token) return;
                flags->isRetryLoopRunning = false;
                flags->runningToken.reset();
            }
            ~Running() { End(); }
        } running{flags, token};
        const auto stopped = [&] {
            return token->cancelled || flags->isDisposed || flags->isManuallyDisconnecting ||
                   flags->isSuspended;
        };

        while (!stopped()) {
            std::shared_ptr<AttemptResult> result;
            int32_t attempt = 0;
            try {
                auto self = weak.lock();
                if (!self) co_return;
                // Leaves the loop for the error report at the end. The count goes back to 0 after
                // a success, so the limit applies to failures in a row.
                if (self->_reconnectAttempts >= MAX_RECONNECT_ATTEMPTS) break;
                attempt = ++self->_reconnectAttempts;
                // Only a drop of this attempt's connection counts from here on.
                self->_restartAfterDrop.reset();
                Log("Reconnect attempt " + std::to_string(attempt) + "/" +
                    std::to_string(MAX_RECONNECT_ATTEMPTS) + " (" + reason + ")");
                result = self->BeginConnect();
            } catch (...) {
                // An exception ends the loop with a log entry only; OnError is not raised here.
                Log("Retry loop error: " + Engine::ExceptionMessage(std::current_exception()), "error");
                co_return;
            }

            // BeginConnect may settle at once, for instance when the socket is already open or the
            // permit is taken; then there is nothing to wait for.
            if (!result->Done()) {
                // 10000 ms gives a deadline 10 seconds from now. The wait also ends early when the
                // token is cancelled.
                const double deadline = Now() + CONNECTION_TIMEOUT_MS / 1000.0;
                std::shared_ptr<const Engine::YieldInstruction> settled =
                    std::make_shared<Engine::WaitUntil>([result, token, deadline] {
                        return result->Done() || token->cancelled || Now() >= deadline;
                    });
                co_yield settled;
                auto self = weak.lock();
                if (!self) co_return;
                if (!result->Done()) {
                    // Timed out or cancelled: the socket is dropped either way.
                    result->Set(false);
                    self->_flags->SetState(ConnectionState::Idle);
                    self->CleanupSocket();
                }
            }
            const bool connected = result->Connected();
            // Released by hand because the socket's handlers share this result: left to the
            // destructor, the permit would stay taken as long as they live, and the next attempt
            // would fail at once.
            result->permit.Release();
            if (connected) {
                auto self = weak.lock();
                if (!self) co_return;
                self->_reconnectAttempts = 0;
                // Must precede StartRetryLoop below, which refuses to start while a loop with a
                // live token is marked as running.
                running.End();
                // The connection dropped before this loop read its success: its close was refused
                // while the loop ran, so start again now.
                if (self->_restartAfterDrop) {
                    const std::string again = *self->_restartAfterDrop;
                    self->_restartAfterDrop.reset();
                    if (!self->IsConnected()) self->StartRetryLoop(again);
                }
                co_return;
            }

            // The delay grows by 2 seconds per attempt: 2000 ms after the first, 10000 ms after
            // the fifth. Jitter adds less than a quarter, so 0 to 499 ms on the first. The fifth
            // failure also waits before the loop reports that it has given up.
            const int32_t baseDelay = static_cast<int32_t>(attempt * RECONNECT_DELAY_BASE * 1000);
            int32_t jitter = 0;
            if (auto self = weak.lock(); self && baseDelay / 4 > 0)
                jitter = std::uniform_int_distribution<int32_t>(0, baseDelay / 4 - 1)(self->_jitter);
            const double waitUntil = Now() + (baseDelay + jitter) / 1000.0;
            std::shared_ptr<const Engine::YieldInstruction> backOff = std::make_shared<Engine::WaitUntil>(
                [token, waitUntil] { return token->cancelled || Now() >= waitUntil; });
            co_yield backOff;
            if (token->cancelled) break;
        }

        // A cancelled loop (suspension, manual disconnect, disposal) ends silently, even when the
        // flag that cancelled it was already cleared again before this loop resumed.
        if (!token->cancelled && !flags->isDisposed && !flags->isManuallyDisconnecting && !flags->isSuspended)
            if (auto self = weak.lock()) self->OnError.Invoke("Max reconnect attempts reached");
    }
};

const PushChannelSettings& MetaMessageClient::Settings() {
    return SettingsSlot();
}

void MetaMessageClient::SetSettings(PushChannelSettings settings) {
    SettingsSlot() = std::move(settings);
}

// Accepts a name or a bracketed address, then an optional port. For "localhost:47800" the scan
// stops at index 9, and the 5 characters after the colon are read as the port.
bool MetaMessageClient::IsValidHost(const std::string& host) {
    size_t at = 0;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        // Refuses a missing closing bracket and the empty "[]".
        if (close == std::string::npos || close == 1) return false;
        for (size_t i = 1; i < close; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.')
                return false;
        at = close + 1;
    } else {
        // The cast matters: passing a negative char to the cctype functions is undefined
        // behaviour.
        while (at < host.size() &&
               (std::isalnum(static_cast<unsigned char>(host[at])) || host[at] == '.' || host[at] == '-'))
            ++at;
        // Refuses an empty string and one that starts with a colon, such as ":80".
        if (at == 0) return false;
    }
    if (at == host.size()) return true;
    // At most five digits, so the sum below cannot exceed 99999 and never overflows an int.
    if (host[at] != ':' || host.size() - at - 1 < 1 || host.size() - at - 1 > 5) return false;
    int port = 0;
    for (size_t i = at + 1; i < host.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(host[i]))) return false;
        port = port * 10 + (host[i] - '0');
    }
    return port >= 1 && port <= 65535;
}

bool MetaMessageClient::UsesDevelopmentHost(const APIService* api) {
    return api && api->IsInitialized && api->TessorinApi() &&
           api->TessorinApi()->ApiBaseUrl().find("dev") != std::string::npos;
}

std::shared_ptr<MetaMessageClient> MetaMessageClient::Create(std::string userId) {
    return Create(std::move(userId), Settings());
}

std::shared_ptr<MetaMessageClient> MetaMessageClient::Create(std::string userId,
                                                             PushChannelSettings settings) {
    auto client = std::make_shared<MetaMessageClient>(Passkey{}, std::move(userId), std::move(settings));
    // Runs after construction because the focus handler subscribed there can lead to
    // weak_from_this, which is empty until make_shared has finished.
    client->Init();
    return client;
}

// _frames takes its bounds from the member _settings, as the parameter has been moved from. This
// relies on _settings being declared before _frames in the class.
MetaMessageClient::MetaMessageClient(Passkey, std::string userId, PushChannelSettings settings)
    : _userId(std::move(userId)), _packageName(Externals::AppInfo::Identifier()),
      _settings(std::move(settings)),
      _frames(std::make_shared<FrameQueue>(_settings.maxQueuedFrames, _settings.maxQueuedBytes)) {
    // Decided once here; a later change of the API's base URL does not move this client to the
    // other host.
    _isDevUrl = UsesDevelopmentHost(TessorinMeta::GetServiceStatic<APIService>());
}

void MetaMessageClient::Init() {
    EngineMainThreadDispatcher::EnsureInitialized();
    Relay::CheckInstance();
    Relay::OnApplicationFocusEvent.Add(
        Engine::Delegate<void(bool)>(this, &MetaMessageClient::OnApplicationFocus));
    _focusSubscribed = true;
    auto* app = Engine::Application::Current();
    // A client created while the app has no focus starts suspended, and regaining focus then
    // starts its first connection. Without an Application it counts as focused.
    _flags->isSuspended = app && !app->HasFocus();
    if (_flags->isSuspended) _flags->SetState(ConnectionState::Suspended);
}

MetaMessageClient::~MetaMessageClient() {
    Dispose();
}

std::string MetaMessageClient::Address() const {
    const std::string& host = _isDevUrl ? _settings.developmentHost : _settings.productionHost;
    // Both conditions are needed: a host that is not loopback gets the encrypted scheme even when
    // plainOnLoopback is set.
    const bool plain = _settings.plainOnLoopback && IsLoopbackHost(host);
    return std::string(plain ? "ws://" : "wss://") + host + "/websocket" +
           "?userId=" + TessorinApi::Requests::EscapeDataString(_userId) +
           "&packageName=" + TessorinApi::Requests::EscapeDataString(_packageName);
}

MetaMessageClient::ConnectionState MetaMessageClient::State() const {
    std::lock_guard lock(_flags->stateLock);
    return _flags->state;
}

size_t MetaMessageClient::QueuedFrames() const {
    std::lock_guard lock(_frames->lock);
    return _frames->frames.size();
}

size_t MetaMessageClient::DroppedFrames() const {
    std::lock_guard lock(_frames->lock);
    return _frames->droppedTotal;
}

void MetaMessageClient::DrainFrames() {
    std::deque<FrameQueue::Frame> batch;
    std::vector<std::string> droppedIds;
    size_t dropped = 0;
    {
        std::lock_guard lock(_frames->lock);
        // The batch is swapped out under the lock and delivered after it is released, so the
        // socket's thread can go on pushing and a listener may call QueuedFrames without deadlock.
        batch.swap(_frames->frames);
        _frames->bytes = 0;
        // Cleared in the same locked section as the swap, so a frame arriving later asks for a new
        // drain and is not left behind.
        _frames->drainPosted = false;
        droppedIds.swap(_frames->droppedIds);
        dropped = std::exchange(_frames->dropped, 0);
    }
    if (dropped > 0) {
        std::string ids;
        for (const auto& id : droppedIds)
            ids += (ids.empty() ? "" : ", ") + id;
        // With 250 frames dropped, the first 100 ids are listed and this marks the rest.
        if (dropped > droppedIds.size()) ids += ", ...";
        Log("Frame queue over its bound (" + std::to_string(_frames->maxFrames) + " frames, " +
                std::to_string(_frames->maxBytes) + " bytes), dropped the oldest " + std::to_string(dropped) +
                ": " + ids,
            "warning");
    }
    for (auto& frame : batch) {
        // One failing listener costs its own frame only, as when each frame was its own action.
        try {
            if (frame.binary)
                OnBinaryMessageReceived.Invoke(frame.data);
            else
                OnMessageReceived.Invoke(frame.data);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}

void MetaMessageClient::ConnectAsync() {
    if (_flags->isDisposed) return;
    if (_flags->isSuspended) {
        Log("Skipping connect while suspended", "warning");
        return;
    }
    if (!IsConnected()) StartRetryLoop("connect");
}

bool MetaMessageClient::IsConnected() const {
    // Asks the socket itself, not the recorded state, which can read Suspended while the socket is
    // still open.
    return _webSocket && _webSocket->State() == WebSocket::ReadyState::Open;
}

void MetaMessageClient::SendMessageAsync(const std::string& text) {
    // Text is discarded without notice when suspended or not connected; nothing is queued for
    // later.
    if (!_flags->isSuspended && IsConnected()) _webSocket->Send(text);
}

void MetaMessageClient::DisconnectAsync(bool isManual) {
    if (isManual) _flags->isManuallyDisconnecting = true;
    // Cancelled before the close, so a waiting loop does not reconnect. A socket that is still
    // connecting is not closed here; the cancelled loop drops it when its wait resumes.
    CancelRetryLoop();
    // The close handler drops the reference and records the state.
    if (IsConnected()) _webSocket->Close();
}

void MetaMessageClient::Dispose() {
    // The exchange lets the body run once, so the destructor's call does nothing after an explicit
    // Dispose.
    if (_flags->isDisposed.exchange(true)) return;
    _flags->SetState(ConnectionState::Disposed);
    if (_focusSubscribed) {
        // The delegate holds a raw pointer to this client, so it must be removed before the client
        // is destroyed.
        Relay::OnApplicationFocusEvent.Remove(
            Engine::Delegate<void(bool)>(this, &MetaMessageClient::OnApplicationFocus));
        _focusSubscribed = false;
    }
    CancelRetryLoop();
    // Starts the close and returns: the socket's worker finishes it on its own.
    DisconnectAsync(false);
    // What is already on its way to the main thread still reaches the listeners: this client
    // lives until the dispatcher has run it.
    if (auto self = weak_from_this().lock()) EngineMainThreadDispatcher::EnqueueStatic([self] {});
}

void MetaMessageClient::StartRetryLoop(const std::string& reason, bool afterDrop) {
    if (_flags->isDisposed || _flags->isManuallyDisconnecting || _flags->isSuspended) return;
    // A loop whose token is cancelled is only winding down: a new one may start beside it.
    if (_flags->isRetryLoopRunning && _flags->runningToken && !_flags->runningToken->cancelled) {
        // The running loop may be about to read a success that is already lost, so the reason is
        // kept for it. Other starts are simply refused, as that loop is already trying.
        if (afterDrop) _restartAfterDrop = reason;
        return;
    }
    // Also covers a loop that is posted but has not begun: its token is cancelled and it returns
    // on its first check, so two quick starts leave one loop.
    CancelRetryLoop();
    _retryCts = std::make_shared<CancellationSource>();
    auto token = _retryCts;
    PostTo(weak_from_this(), [token, reason](MetaMessageClient& client) {
        Coroutines::StartCoroutine(RetryLoop::Run(client.weak_from_this(), token, reason));
    });
}

void MetaMessageClient::CancelRetryLoop() {
    // Only raises the flag; the loop notices when its wait condition is next evaluated.
    if (_retryCts) _retryCts->cancelled = true;
}

void MetaMessageClient::OnApplicationFocus(bool hasFocus) {
    SetSuspended(!hasFocus, "focus");
}

// Suspension stops retries but does not close an open socket; frames that arrive meanwhile are
// discarded by onMessage. Resuming with the socket still open only restores the state, otherwise a
// new loop starts.
void MetaMessageClient::SetSuspended(bool suspended, const std::string& reason) {
    if (_flags->isDisposed) return;
    _flags->isSuspended = suspended;
    if (suspended) {
        CancelRetryLoop();
        _flags->SetState(ConnectionState::Suspended);
        Log("Suspended (" + reason + ")");
        return;
    }
    _flags->SetState(IsConnected() ? ConnectionState::Connected : ConnectionState::Idle);
    Log("Resumed (" + reason + ")");
    if (IsConnected()) return;
    if (!_flags->isManuallyDisconnecting) StartRetryLoop("resume");
}

std::shared_ptr<MetaMessageClient::AttemptResult> MetaMessageClient::BeginConnect() {
    auto result = std::make_shared<AttemptResult>();
    bool free = false;
    // A permit already taken makes this a failed attempt at once; the caller then backs off and
    // tries again, with no waiting here.
    if (!_connectionSemaphore->compare_exchange_strong(free, true)) {
        result->Set(false);
        return result;
    }
    // Stored in the result, so an early return or an exception gives it back when the result is
    // destroyed.
    result->permit = Permit(_connectionSemaphore);
    if (_flags->isDisposed || _flags->isSuspended) {
        result->Set(false);
        return result;
    }
    if (IsConnected()) {
        result->Set(true);
        return result;
    }
    _flags->SetState(ConnectionState::Connecting);
    CleanupSocket();
    const std::string address = Address();
    _flags->isManuallyDisconnecting = false;
    Log("Connecting to " + address);

    // The handlers stay with this socket after it is dropped, so its late close is still handled.
    WebSocket::Handlers handlers;
    const std::weak_ptr<MetaMessageClient> weak = weak_from_this();
    const std::shared_ptr<Flags> flags = _flags;
    handlers.onOpen = [weak, flags, result] {
        flags->SetState(ConnectionState::Connected);
        PostTo(weak, [](MetaMessageClient& client) { client.OnConnected.Invoke(); });
        result->Set(true);
    };
    // Captured on its own, so the socket's thread can queue frames without locking the client.
    const std::shared_ptr<FrameQueue> frames = _frames;
    handlers.onMessage = [weak, flags, frames](std::string data, bool binary) {
        // Empty frames and those received while suspended are discarded before the queue, so they
        // do not count as dropped.
        if (data.empty() || flags->isSuspended) return;
        if (frames->Push(std::move(data), binary) &&
            !PostTo(weak, [](MetaMessageClient& client) { client.DrainFrames(); }))
            frames->PostFailed();
    };
    handlers.onError = [weak, result](std::string message) {
        PostTo(weak,
               [message = std::move(message)](MetaMessageClient& client) { client.OnError.Invoke(message); });
        result->Set(false);
    };
    handlers.onClose = [weak, flags, result](bool closeFrame, int code) {
        flags->SetState(flags->isSuspended ? ConnectionState::Suspended : ConnectionState::Idle);
        PostTo(weak, [](MetaMessageClient& client) { client.OnDisconnected.Invoke(); });
        // True only when onOpen had settled the attempt. A close before that is just a failed
        // attempt, which the running loop handles itself.
        const bool opened = result->Connected();
        result->Set(false);
        if (!flags->isDisposed && !flags->isManuallyDisconnecting && !flags->isSuspended &&
            !IsCleanClose(closeFrame, code))
            PostTo(weak, [opened](MetaMessageClient& client) { client.StartRetryLoop("close", opened); });
    };
    WebSocket::Options options;
    options.caCertificatesFile = _settings.caCertificatesFile;
    // The handlers are handed over before Connect is called, so no event can come ahead of them.
    _webSocket = std::make_shared<WebSocket>(address, options, std::move(handlers));
    _webSocket->Connect();
    return result;
}

void MetaMessageClient::CleanupSocket() {
    if (!_webSocket) return;
    _webSocket->Close();
    _webSocket.reset();
}

} // namespace TessorinSDK
