/*
 * Connects the push service's token and message events to the handler and tracks which topics it
 * has subscribed to. Initialize registers the two event callbacks before it subscribes to the
 * default topics, and the token arrives later through its event. Service callbacks go through
 * RunOnMainThread and look the handler up again, so a destroyed one is skipped. A topic enters or
 * leaves the list only when the service confirms the request. Cleanup detaches the callbacks and
 * asks to leave the listed topics, while OnDestroy only detaches.
 */
#include "core/hosted/FirebaseMessaging.h"

#include <algorithm>

#include "Engine/Debug.h"
#include "Externals/HostedServiceSdks.h"
#include "core/hosted/HostedHandoff.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

void Log(const std::string& message, const std::string& level = "log") {
    TessorinMeta::Log(message, level);
}

const char* kNotInitialized = "Firebase Messaging is not initialized";

} // namespace

FirebaseMessagingHandler* FirebaseMessaging::GetHandler() const {
    return dynamic_cast<FirebaseMessagingHandler*>(handler.Get());
}

void FirebaseMessaging::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("autoInitEnabled", autoInitEnabled)
        .Field("requestPermissionOnStart", requestPermissionOnStart)
        .Field("defaultTopics", defaultTopics);
}

// Falls back to a default-constructed config, whose topic list is empty, when none is assigned.
const FirebaseMessaging& FirebaseMessagingHandler::Config() const {
    static const FirebaseMessaging defaults;
    return _config ? *_config : defaults;
}

std::string FirebaseMessagingHandler::TokenForLog(const std::string& token) {
    constexpr size_t kShown = 6;
    // A token of six characters or fewer would be shown whole, so only its length is given. The
    // ten characters "abcdefghij" become "...efghij (10 characters)".
    if (token.size() <= kShown) return "(" + std::to_string(token.size()) + " characters)";
    return "..." + token.substr(token.size() - kShown) + " (" + std::to_string(token.size()) + " characters)";
}

void FirebaseMessagingHandler::Initialize() {
    // Makes Usable() true, without which SubscribeToTopic would turn the default topics away
    // before success is reported.
    _isInitializing = true;
    try {
        Engine::Ref<FirebaseMessagingHandler> self(this);
        // Drops callbacks left by an earlier Initialize; otherwise each token and message would be
        // handled twice.
        RemoveServiceHandlers();
        _tokenHandler = Externals::PushMessaging::AddTokenReceived([self](const std::string& token) {
            // The token is captured by value because the work may be queued and run after this
            // callback has returned.
            RunOnMainThread([self, token] {
                if (FirebaseMessagingHandler* handler = self.Get()) handler->OnTokenReceived(token);
            });
        });
        _messageHandler =
            Externals::PushMessaging::AddMessageReceived([self](const Externals::PushMessage& message) {
                RunOnMainThread([self, message] {
                    if (FirebaseMessagingHandler* handler = self.Get()) handler->OnMessageReceived(message);
                });
            });
        if (Config().requestPermissionOnStart) RequestPermission();
        SubscribeToDefaultTopics();
        RequestToken();
    } catch (...) {
        _isInitializing = false;
        const std::string error =
            "Firebase Messaging initialization failed: " + Engine::ExceptionMessage(std::current_exception());
        Log(error, "error");
        OnInitializationFailed(error);
        return;
    }
    _isInitializing = false;
    OnInitializationSuccess();
}

void FirebaseMessagingHandler::RequestPermission() {
    // The permission itself is the push controller's to ask for.
    Log("Requesting notification permission on Android");
}

// Sends nothing: OnTokenReceived fills _token when the service raises its event.
void FirebaseMessagingHandler::RequestToken() {
    Log("Firebase Messaging token will arrive through the token event");
}

void FirebaseMessagingHandler::SubscribeToDefaultTopics() {
    // Blank entries in the configured list are skipped. A topic that fails does not stop the rest,
    // as SubscribeToTopic catches its own exceptions.
    for (const std::string& topic : Config().defaultTopics)
        if (!topic.empty()) SubscribeToTopic(topic);
}

void FirebaseMessagingHandler::SubscribeToTopic(const std::string& topic) {
    if (!Usable()) {
        Log(kNotInitialized, "warning");
        return;
    }
    Engine::Ref<FirebaseMessagingHandler> self(this);
    // Two ways to fail: an exception from the call itself is caught below, while a failed request
    // arrives as the callback's error.
    try {
        Externals::PushMessaging::SubscribeAsync(topic, [self, topic](std::exception_ptr error) {
            RunOnMainThread([self, topic, error] {
                if (error) {
                    Log("Failed to subscribe to topic " + topic + ": " + Externals::InnermostMessage(error),
                        "error");
                    return;
                }
                // Recorded only on confirmation, so the list holds no topic whose request failed
                // or is still pending.
                if (FirebaseMessagingHandler* handler = self.Get())
                    handler->_subscribedTopics.push_back(topic);
                Log("Successfully subscribed to topic: " + topic);
            });
        });
    } catch (...) {
        Log("Failed to subscribe to topic " + topic + ": " +
                Engine::ExceptionMessage(std::current_exception()),
            "error");
    }
}

void FirebaseMessagingHandler::UnsubscribeFromTopic(const std::string& topic) {
    if (!Usable()) {
        Log(kNotInitialized, "warning");
        return;
    }
    Engine::Ref<FirebaseMessagingHandler> self(this);
    try {
        Externals::PushMessaging::UnsubscribeAsync(topic, [self, topic](std::exception_ptr error) {
            RunOnMainThread([self, topic, error] {
                if (error) {
                    Log("Failed to unsubscribe from topic " + topic + ": " +
                            Externals::InnermostMessage(error),
                        "error");
                    return;
                }
                if (FirebaseMessagingHandler* handler = self.Get()) {
                    auto& topics = handler->_subscribedTopics;
                    // The topic may not be listed, for instance when it was never subscribed here;
                    // erasing the end iterator would be undefined.
                    if (auto it = std::find(topics.begin(), topics.end(), topic); it != topics.end())
                        topics.erase(it);
                }
                Log("Successfully unsubscribed from topic: " + topic);
            });
        });
    } catch (...) {
        Log("Failed to unsubscribe from topic " + topic + ": " +
                Engine::ExceptionMessage(std::current_exception()),
            "error");
    }
}

void FirebaseMessagingHandler::OnTokenReceived(const std::string& token) {
    // A newer token replaces the stored one, so GetToken() returns the latest received.
    _token = token;
    Log("Firebase Messaging token received: " + TokenForLog(token));
}

void FirebaseMessagingHandler::OnMessageReceived(const Externals::PushMessage& message) {
    Log("Firebase Messaging message received: " + message.messageId);
    if (!message.data.empty()) {
        Log("Message data:");
        for (const auto& [key, value] : message.data)
            Log("  " + key + ": " + value);
    }
    if (message.hasNotification) Log("Notification - Title: " + message.title + ", Body: " + message.body);
}

// Before the first token arrives this logs "(0 characters)".
void FirebaseMessagingHandler::LogCurrentToken() {
    if (!IsInitialized()) {
        Log(kNotInitialized, "warning");
        return;
    }
    Log("Firebase Messaging token: " + TokenForLog(_token));
}

void FirebaseMessagingHandler::LogSubscribedTopics() {
    if (!IsInitialized()) {
        Log(kNotInitialized, "warning");
        return;
    }
    // Counts confirmed subscriptions; requests still under way are not included.
    Log("Subscribed Topics (" + std::to_string(_subscribedTopics.size()) + "):");
    for (const std::string& topic : _subscribedTopics)
        Log("  - " + topic);
}

// Works before initialization too, since Config() always has something to return.
void FirebaseMessagingHandler::LogCurrentSettings() {
    Log("Firebase Messaging settings: " + Config().GetDefaultConfigJson());
}

void FirebaseMessagingHandler::RemoveServiceHandlers() {
    // Zero marks a callback that is not registered. Resetting both ids lets Cleanup and OnDestroy
    // each call this without removing anything twice.
    if (_tokenHandler) Externals::PushMessaging::RemoveTokenReceived(_tokenHandler);
    if (_messageHandler) Externals::PushMessaging::RemoveMessageReceived(_messageHandler);
    _tokenHandler = 0;
    _messageHandler = 0;
}

void FirebaseMessagingHandler::Cleanup() {
    RemoveServiceHandlers();
    // Iterates over a copy: a completion on the main thread runs at once and erases from
    // _subscribedTopics, which would invalidate a loop over the member itself.
    const std::vector<std::string> topics = _subscribedTopics;
    // UnsubscribeFromTopic sends a request only while Usable() holds, so this comes before the
    // flag is reset and the base class cleans up.
    for (const std::string& topic : topics)
        UnsubscribeFromTopic(topic);
    _subscribedTopics.clear();
    _token.clear();
    _isInitializing = false;
    TNMetaComponentT::Cleanup();
}

void FirebaseMessagingHandler::OnDestroy() {
    RemoveServiceHandlers();
}

} // namespace TessorinSDK
