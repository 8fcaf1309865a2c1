/*
 * Plays three hosted SDKs, social, installations and push messaging, with scripted answers. A
 * request copies its answer and values under one lock, then Complete or CompleteDone schedules the
 * callback through After, which counts frames on the main thread and finally runs it there or on a
 * worker thread. Setters script the answers and getters report the recorded calls, all on the same
 * shared state. Callbacks and handlers run without the lock held, so they may call back into these
 * classes.
 */
#include "Externals/HostedServiceSdks.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Engine/Application.h"
#include "Engine/MainThread.h"

namespace Externals {

namespace {

// One mutex guards both the state and the list of workers. It is not recursive: code holding it
// must not call a handler or any function here that locks again.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// Threads started by After and not yet joined. Guarded by Lock(), like the state.
std::vector<std::thread>& Workers() {
    static std::vector<std::thread> workers;
    return workers;
}

struct HostedState {
    bool onWorker = false;

    bool socialInitialized = false;
    HostedAnswer socialInit;
    int socialInitCalls = 0;
    int activations = 0;
    // Empty means the setter was never called, which is different from being set to false.
    std::optional<bool> autoLog;
    std::optional<bool> advertiserId;

    HostedAnswer idAnswer, tokenAnswer, deleteAnswer;
    std::string installationId = "local-installation-id";
    std::string installationToken = "local-installation-token";
    // When not empty, installation requests throw this text to the caller instead of answering.
    std::string installationsThrow;
    int idRequests = 0, tokenRequests = 0, deleteRequests = 0;

    std::string deviceToken = "local-push-token";
    HostedAnswer subscribeAnswer, unsubscribeAnswer;
    std::string messagingThrow;
    std::vector<std::string> subscribes, unsubscribes;
    // Shared by token and message handlers, so no id is used for both kinds between two resets.
    int nextHandler = 0;
    std::vector<std::pair<int, PushMessaging::TokenHandler>> tokenHandlers;
    std::vector<std::pair<int, PushMessaging::MessageHandler>> messageHandlers;
    // Set once the automatic hand-out of the device token has been scheduled, so it happens once
    // until the next reset.
    bool tokenSent = false;
};

// Takes the threads out under the lock but joins them outside it, since their callbacks may need
// the same lock to finish; joining while holding it would deadlock. Must not be called from a
// worker, as a thread cannot join itself. A worker started meanwhile stays in the list for the
// next call.
void JoinAll() {
    std::vector<std::thread> workers;
    {
        std::lock_guard guard(Lock());
        workers.swap(Workers());
    }
    for (auto& worker : workers)
        if (worker.joinable()) worker.join();
}

// Returns the state without locking it; the caller takes Lock() before touching a member.
HostedState& State() {
    static HostedState state;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        // Workers finish before the state is replaced, so none of
                                        // them writes leftovers into the fresh one. This has to
                                        // come before the guard below, because JoinAll takes the
                                        // lock itself.
                                        JoinAll();
                                        std::lock_guard guard(Lock());
                                        state = HostedState{};
                                    }),
                                    true);
    (void)registered;
    return state;
}

// Builds a two-level exception like the one a failed .NET task carries: a general outer message
// with the real one nested inside. InnermostMessage digs the inner text out again.
std::exception_ptr Wrapped(const std::string& message) {
    try {
        try {
            throw std::runtime_error(message);
        } catch (...) {
            // std::throw_with_nested stores the exception being handled, so it has to be called
            // inside this handler.
            std::throw_with_nested(std::runtime_error("One or more errors occurred."));
        }
    } catch (...) {
        return std::current_exception();
    }
    // Not reached, since the inner block always throws; it only gives the function a final return.
    return nullptr;
}

// Runs `work` `frames` frames from now, then on a worker thread when asked for.
void After(int frames, std::function<void()> work) {
    // Each post uses up one frame: with 3, the task posts itself again with 2, then with 1, and
    // the third run does the work. 0 and negative values behave like 1.
    Engine::MainThread::Post([frames, work = std::move(work)]() mutable {
        if (frames > 1) {
            After(frames - 1, std::move(work));
            return;
        }
        bool onWorker = false;
        {
            std::lock_guard guard(Lock());
            // Read on delivery, not on request, so switching the mode affects answers already
            // under way.
            onWorker = State().onWorker;
            // Starting and storing the thread under one lock keeps JoinAll from missing a thread
            // that is already running.
            if (onWorker) Workers().emplace_back(std::move(work));
        }
        // Runs after the lock is released, because the work may lock again, as Init's does.
        if (!onWorker) work();
    });
}

// A request's completion as scripted: a value on success, the wrapped error otherwise.
template <class T>
void Complete(const HostedAnswer& answer, T value, std::function<void(const HostedResult<T>&)> done) {
    // Nothing is scheduled here, but the caller has already counted the request.
    if (answer.kind == HostedAnswer::Kind::Never || !done) return;
    HostedResult<T> result;
    if (answer.kind == HostedAnswer::Kind::Success)
        result.value = std::move(value);
    else
        result.error = Wrapped(answer.error);
    After(answer.delayFrames, [done = std::move(done), result = std::move(result)] { done(result); });
}

void CompleteDone(const HostedAnswer& answer, HostedDone done) {
    if (answer.kind == HostedAnswer::Kind::Never || !done) return;
    // A null exception pointer is how `done` learns of success.
    std::exception_ptr error = answer.kind == HostedAnswer::Kind::Success ? nullptr : Wrapped(answer.error);
    After(answer.delayFrames, [done = std::move(done), error] { done(error); });
}

} // namespace

// Unwraps one nesting level per round and keeps the latest message. For Wrapped("offline") the
// first round gives "One or more errors occurred.", the second "offline", and the missing inner
// exception ends the loop. A null pointer gives an empty string.
std::string InnermostMessage(std::exception_ptr error) {
    std::string message;
    while (error) {
        std::exception_ptr inner;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            message = e.what();
            try {
                // Does nothing when no exception is nested, so `inner` stays null and the loop
                // ends with this message.
                std::rethrow_if_nested(e);
            } catch (...) {
                inner = std::current_exception();
            }
        } catch (...) {
            // Something other than a std::exception has no text, so the outer message is dropped
            // rather than passed off as the innermost one.
            message.clear();
        }
        error = inner;
    }
    return message;
}

void HostedServiceThreads::SetDeliverOnWorkerThread(bool onWorker) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.onWorker = onWorker;
}

bool HostedServiceThreads::DeliversOnWorkerThread() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.onWorker;
}

// Waits for the callbacks already running on worker threads; answers still counting frames on the
// main thread are not waited for.
void HostedServiceThreads::JoinWorkers() {
    JoinAll();
}

// --- social SDK ---

bool SocialSdk::IsInitialized() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.socialInitialized;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    auto& s = State();
    HostedAnswer answer;
    {
        std::lock_guard guard(Lock());
        ++s.socialInitCalls;
        answer = s.socialInit;
    }
    // The callback takes no error, so a failed init looks the same as one that never answers: it
    // is counted, but nothing is called.
    if (answer.kind != HostedAnswer::Kind::Success) return;
    After(answer.delayFrames, [onInitComplete = std::move(onInitComplete)] {
        {
            auto& state = State();
            std::lock_guard guard(Lock());
            // Set when the answer falls due, not when Init is called, and before the callback,
            // which therefore sees IsInitialized() return true.
            state.socialInitialized = true;
        }
        if (onInitComplete) onInitComplete();
    });
}

void SocialSdk::ActivateApp() {
    auto& s = State();
    std::lock_guard guard(Lock());
    ++s.activations;
}

void SocialSdk::SetAutoLogAppEventsEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.autoLog = enabled;
}

void SocialSdk::SetAdvertiserIDCollectionEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.advertiserId = enabled;
}

void SocialSdk::SetInitAnswer(HostedAnswer answer) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.socialInit = std::move(answer);
}

void SocialSdk::SetInitialized(bool initialized) {
    auto& s = State();
    std::lock_guard guard(Lock());
    // Changes the flag alone: no callback runs and InitCalls() stays the same.
    s.socialInitialized = initialized;
}

int SocialSdk::InitCalls() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.socialInitCalls;
}

int SocialSdk::Activations() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.activations;
}

std::optional<bool> SocialSdk::AutoLogAppEvents() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.autoLog;
}

std::optional<bool> SocialSdk::AdvertiserIDCollection() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.advertiserId;
}

// --- installations ---

void InstallationsService::GetIdAsync(std::function<void(const HostedResult<std::string>&)> done) {
    auto& s = State();
    HostedAnswer answer;
    std::string id;
    {
        std::lock_guard guard(Lock());
        // Thrown straight at the caller and before the count, so a refused request shows up
        // neither in IdRequests() nor through `done`.
        if (!s.installationsThrow.empty()) throw std::runtime_error(s.installationsThrow);
        ++s.idRequests;
        answer = s.idAnswer;
        // Copied together with the answer, so a later SetValues does not alter a reply already on
        // its way.
        id = s.installationId;
    }
    Complete<std::string>(answer, id, std::move(done));
}

// The unnamed flag has no effect: either value gets the same scripted token.
void InstallationsService::GetTokenAsync(bool, std::function<void(const HostedResult<std::string>&)> done) {
    auto& s = State();
    HostedAnswer answer;
    std::string token;
    {
        std::lock_guard guard(Lock());
        if (!s.installationsThrow.empty()) throw std::runtime_error(s.installationsThrow);
        ++s.tokenRequests;
        answer = s.tokenAnswer;
        token = s.installationToken;
    }
    Complete<std::string>(answer, token, std::move(done));
}

void InstallationsService::DeleteAsync(HostedDone done) {
    auto& s = State();
    HostedAnswer answer;
    {
        std::lock_guard guard(Lock());
        if (!s.installationsThrow.empty()) throw std::runtime_error(s.installationsThrow);
        // Deleting is only counted; the stored id and token stay as they are.
        ++s.deleteRequests;
        answer = s.deleteAnswer;
    }
    CompleteDone(answer, std::move(done));
}

void InstallationsService::SetIdAnswer(HostedAnswer answer) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.idAnswer = std::move(answer);
}

void InstallationsService::SetTokenAnswer(HostedAnswer answer) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.tokenAnswer = std::move(answer);
}

void InstallationsService::SetDeleteAnswer(HostedAnswer answer) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.deleteAnswer = std::move(answer);
}

void InstallationsService::SetValues(std::string id, std::string token) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.installationId = std::move(id);
    s.installationToken = std::move(token);
}

void InstallationsService::SetThrowOnRequest(std::string message) {
    auto& s = State();
    std::lock_guard guard(Lock());
    // An empty message turns the throwing off again.
    s.installationsThrow = std::move(message);
}

int InstallationsService::IdRequests() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.idRequests;
}

int InstallationsService::TokenRequests() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.tokenRequests;
}

int InstallationsService::DeleteRequests() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.deleteRequests;
}

// --- push messaging ---

int PushMessaging::AddTokenReceived(TokenHandler handler) {
    auto& s = State();
    std::string token;
    int id = 0;
    {
        std::lock_guard guard(Lock());
        // 0 stands for no registration; real ids start at 1 because the counter is raised before
        // use.
        if (!handler) return 0;
        id = ++s.nextHandler;
        s.tokenHandlers.emplace_back(id, std::move(handler));
        // The first listener triggers the hand-out and later ones do not. While the device token
        // is empty the flag stays unset, so a listener added after SetDeviceToken can still
        // trigger it.
        if (s.tokenSent || s.deviceToken.empty()) return id;
        s.tokenSent = true;
        // The copy is what gets sent, even if SetDeviceToken changes the stored one before
        // delivery. It goes to whoever is registered by then, not just to this handler.
        token = s.deviceToken;
    }
    // The service hands out the device's token once someone listens, soon after.
    After(1, [token] { SendToken(token); });
    return id;
}

// Here `token` is the id from AddTokenReceived, not a device token. An unknown id, 0 included,
// removes nothing.
void PushMessaging::RemoveTokenReceived(int token) {
    auto& s = State();
    std::lock_guard guard(Lock());
    std::erase_if(s.tokenHandlers, [&](const auto& entry) { return entry.first == token; });
}

int PushMessaging::AddMessageReceived(MessageHandler handler) {
    auto& s = State();
    std::lock_guard guard(Lock());
    if (!handler) return 0;
    const int id = ++s.nextHandler;
    s.messageHandlers.emplace_back(id, std::move(handler));
    return id;
}

void PushMessaging::RemoveMessageReceived(int token) {
    auto& s = State();
    std::lock_guard guard(Lock());
    std::erase_if(s.messageHandlers, [&](const auto& entry) { return entry.first == token; });
}

void PushMessaging::SubscribeAsync(const std::string& topic, HostedDone done) {
    auto& s = State();
    HostedAnswer answer;
    {
        std::lock_guard guard(Lock());
        // Comes before the recording, so a topic whose request throws is not listed in
        // SubscribeRequests().
        if (!s.messagingThrow.empty()) throw std::runtime_error(s.messagingThrow);
        s.subscribes.push_back(topic);
        answer = s.subscribeAnswer;
    }
    CompleteDone(answer, std::move(done));
}

void PushMessaging::UnsubscribeAsync(const std::string& topic, HostedDone done) {
    auto& s = State();
    HostedAnswer answer;
    {
        std::lock_guard guard(Lock());
        if (!s.messagingThrow.empty()) throw std::runtime_error(s.messagingThrow);
        s.unsubscribes.push_back(topic);
        answer = s.unsubscribeAnswer;
    }
    CompleteDone(answer, std::move(done));
}

// Stores the token without telling anyone; handlers hear of a change only through SendToken.
void PushMessaging::SetDeviceToken(std::string token) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.deviceToken = std::move(token);
}

void PushMessaging::SetSubscribeAnswer(HostedAnswer answer) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.subscribeAnswer = std::move(answer);
}

void PushMessaging::SetUnsubscribeAnswer(HostedAnswer answer) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.unsubscribeAnswer = std::move(answer);
}

void PushMessaging::SetThrowOnRequest(std::string message) {
    auto& s = State();
    std::lock_guard guard(Lock());
    s.messagingThrow = std::move(message);
}

void PushMessaging::SendToken(const std::string& token) {
    std::vector<std::pair<int, TokenHandler>> handlers;
    {
        auto& s = State();
        std::lock_guard guard(Lock());
        // Calling from a copy lets a handler add or remove handlers without deadlock or a broken
        // loop. One removed during the round is still called in it, and one added waits for the
        // next.
        handlers = s.tokenHandlers;
    }
    for (auto& [id, handler] : handlers)
        handler(token);
}

void PushMessaging::SendMessage(const PushMessage& message) {
    std::vector<std::pair<int, MessageHandler>> handlers;
    {
        auto& s = State();
        std::lock_guard guard(Lock());
        // Copied for the same reason as in SendToken. Messages are not kept, so one sent while
        // nobody listens is gone.
        handlers = s.messageHandlers;
    }
    for (auto& [id, handler] : handlers)
        handler(message);
}

std::vector<std::string> PushMessaging::SubscribeRequests() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.subscribes;
}

std::vector<std::string> PushMessaging::UnsubscribeRequests() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.unsubscribes;
}

size_t PushMessaging::TokenHandlers() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.tokenHandlers.size();
}

size_t PushMessaging::MessageHandlers() {
    auto& s = State();
    std::lock_guard guard(Lock());
    return s.messageHandlers.size();
}

} // namespace Externals
