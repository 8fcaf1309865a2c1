#pragma once

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Externals {

// How a stand-in's request completes: with success or an exception (whose inner exception
// carries `error`, as the hosted SDKs wrap their failures), `delayFrames` frames later, or never.
struct HostedAnswer {
    enum class Kind { Success, Exception, Never };
    Kind kind = Kind::Success;
    std::string error;
    int delayFrames = 1;

    static HostedAnswer Succeed(int delayFrames = 1) { return {Kind::Success, "", delayFrames}; }
    static HostedAnswer Fail(std::string error, int delayFrames = 1) {
        return {Kind::Exception, std::move(error), delayFrames};
    }
    static HostedAnswer Never() { return {Kind::Never, "", 0}; }
};

// A completion: a value, or the exception that ended the request.
template <class T> struct HostedResult {
    std::optional<T> value;
    std::exception_ptr error;
    bool Succeeded() const { return !error; }
};
using HostedDone = std::function<void(std::exception_ptr error)>;

// Where the hosted stand-ins complete: on a later frame on the main thread (the default), or on
// a worker thread of their own, as the real SDKs do; the receiver hands the result on.
class HostedServiceThreads {
public:
    static void SetDeliverOnWorkerThread(bool onWorker);
    static bool DeliversOnWorkerThread();
    // Waits until every worker started so far has run.
    static void JoinWorkers();
};

// The social-network SDK: initialization with a completion, app activation, and the switches of
// automatic app-event logging and advertising-id collection.
class SocialSdk {
public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static void SetAutoLogAppEventsEnabled(bool enabled);
    static void SetAdvertiserIDCollectionEnabled(bool enabled);

    // Test side. An exception answer counts as never: the SDK's completion has no failure.
    static void SetInitAnswer(HostedAnswer answer);
    static void SetInitialized(bool initialized);
    static int InitCalls();
    static int Activations();
    static std::optional<bool> AutoLogAppEvents();
    static std::optional<bool> AdvertiserIDCollection();
};

// The installation-id service: the installation's id and auth token, and deleting the installation.
class InstallationsService {
public:
    static void GetIdAsync(std::function<void(const HostedResult<std::string>&)> done);
    static void GetTokenAsync(bool forceRefresh, std::function<void(const HostedResult<std::string>&)> done);
    static void DeleteAsync(HostedDone done);

    // Test side: what the next requests answer and the values they give; a request that throws
    // at once throws `throwOnRequest` while it is not empty.
    static void SetIdAnswer(HostedAnswer answer);
    static void SetTokenAnswer(HostedAnswer answer);
    static void SetDeleteAnswer(HostedAnswer answer);
    static void SetValues(std::string id, std::string token);
    static void SetThrowOnRequest(std::string message);
    static int IdRequests();
    static int TokenRequests();
    static int DeleteRequests();
};

struct PushMessage {
    std::string messageId;
    std::vector<std::pair<std::string, std::string>> data;
    bool hasNotification = false;
    std::string title;
    std::string body;
};

// The push-messaging service: a token event, a message event and topic subscriptions.
class PushMessaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    // A token for the Remove calls. A first token handler gets the device's token soon after.
    static int AddTokenReceived(TokenHandler handler);
    static void RemoveTokenReceived(int token);
    static int AddMessageReceived(MessageHandler handler);
    static void RemoveMessageReceived(int token);
    static void SubscribeAsync(const std::string& topic, HostedDone done);
    static void UnsubscribeAsync(const std::string& topic, HostedDone done);

    // Test side.
    static void SetDeviceToken(std::string token);
    static void SetSubscribeAnswer(HostedAnswer answer);
    static void SetUnsubscribeAnswer(HostedAnswer answer);
    static void SetThrowOnRequest(std::string message);
    // Sends to the handlers as the service would: a new token, a message.
    static void SendToken(const std::string& token);
    static void SendMessage(const PushMessage& message);
    static std::vector<std::string> SubscribeRequests();
    static std::vector<std::string> UnsubscribeRequests();
    static size_t TokenHandlers();
    static size_t MessageHandlers();
};

// The innermost exception's message of a nested chain; empty without an exception.
std::string InnermostMessage(std::exception_ptr error);

} // namespace Externals
