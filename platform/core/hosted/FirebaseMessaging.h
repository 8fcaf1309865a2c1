#pragma once

#include <string>
#include <vector>

#include "core/root/TNMetaComponent.h"

namespace Externals {
struct PushMessage;
}

namespace TessorinSDK {

class FirebaseMessagingHandler;

// Configuration of the push-messaging service.
class FirebaseMessaging : public TNMetaComponentScriptableObject {
public:
    FirebaseMessaging() { componentName = "FirebaseMessaging"; }

    bool enabled = true;
    bool autoInitEnabled = true; // carried only
    bool requestPermissionOnStart = true;
    std::vector<std::string> defaultTopics;

    FirebaseMessagingHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Receives the push-messaging token and messages (written to the log) and subscribes to topics.
class FirebaseMessagingHandler : public TNMetaComponentT<FirebaseMessaging> {
public:
    void Initialize() override;
    void Cleanup() override;

    void SubscribeToTopic(const std::string& topic);
    void UnsubscribeFromTopic(const std::string& topic);
    std::string GetToken() const { return _token; }
    std::vector<std::string> GetSubscribedTopics() const { return _subscribedTopics; }
    void LogCurrentToken();
    void LogSubscribedTopics();
    void LogCurrentSettings();
    void SetResult(bool isSuccess, bool isCanceled, bool isDouble) {}

    // The token as the log shows it: its end only, since it addresses this device.
    static std::string TokenForLog(const std::string& token);

protected:
    void OnDestroy() override;

private:
    const FirebaseMessaging& Config() const;
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Externals::PushMessage& message);
    void RequestPermission();
    void RequestToken();
    void SubscribeToDefaultTopics();
    void RemoveServiceHandlers();
    bool Usable() const { return IsInitialized() || _isInitializing; }

    bool _isInitializing = false;
    std::string _token;
    std::vector<std::string> _subscribedTopics;
    int _tokenHandler = 0;
    int _messageHandler = 0;
};

} // namespace TessorinSDK
