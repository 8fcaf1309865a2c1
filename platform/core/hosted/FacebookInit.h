#pragma once

#include <memory>

#include "Engine/Routine.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class FacebookInitHandler;
class UserService;

// Configuration of the social-network SDK's start.
class FacebookInit : public TNMetaComponentScriptableObject {
public:
    FacebookInit() { componentName = "FacebookInit"; }

    bool enabled = true;
    // Bounds of the two waits before the handler reports (failure past them); a later user service
    // or SDK still activates.
    float userServiceWaitSeconds = 30.0f;
    float sdkInitWaitSeconds = 10.0f;

    FacebookInitHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Starts the social-network SDK once the user service is ready, reports app activation once per
// process, and keeps the SDK's app-event logging and advertising-id collection in line with consent.
class FacebookInitHandler : public TNMetaComponentT<FacebookInit> {
public:
    // The consent entries tried in order: the audience network, the network itself, its SDK.
    static constexpr const char* kConsentAudienceNetwork = "Facebook Audience Network";
    static constexpr const char* kConsentNetwork = "Facebook";
    static constexpr const char* kConsentSdk = "Facebook SDK";

    // Set by the handler's template.
    std::shared_ptr<UserService> _userService;

    void Initialize() override;
    void Cleanup() override;
    bool IsFacebookActivated() const { return _isFacebookActivated; }

protected:
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static Engine::Routine StartRoutine(Engine::Ref<FacebookInitHandler> self);
    static Engine::Routine SdkInitBound(Engine::Ref<FacebookInitHandler> self, float seconds);
    void FacebookActivateApp();
    void CompleteActivation();
    void SetFbConsent();
    void OnConsentChanged();
    void ReportOnce(bool success, const std::string& error = "");
    bool UserServiceReady() const;

    bool _isFacebookActivated = false;
    bool _reported = false;
    bool _consentSubscribed = false;
};

} // namespace TessorinSDK
