/*
 * Starts the Facebook SDK in stages and settles on one outcome to report. Initialize launches
 * StartRoutine, which waits for the user service, subscribes to consent changes and calls
 * FacebookActivateApp; that either completes at once or starts the SDK together with a timer that
 * reports failure. The SDK's completion comes back through RunOnMainThread to CompleteActivation,
 * which applies consent before activating. A timeout settles only the report: activation still
 * goes ahead when the service or the SDK turns up late.
 */
#include "core/hosted/FacebookInit.h"

#include "Engine/Time.h"
#include "Externals/HostedServiceSdks.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"
#include "core/hosted/HostedHandoff.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

// std::to_string writes six decimals, so 30 gives "30.000000"; dropping the zeros leaves "30." and
// then the point goes, while 2.5 ends as "2.5".
std::string Seconds(float seconds) {
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

FacebookInitHandler* FacebookInit::GetHandler() const {
    return dynamic_cast<FacebookInitHandler*>(handler.Get());
}

void FacebookInit::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("userServiceWaitSeconds", userServiceWaitSeconds)
        .Field("sdkInitWaitSeconds", sdkInitWaitSeconds);
}

void FacebookInitHandler::Initialize() {
    _reported = false;
    StartCoroutine(StartRoutine(Engine::Ref<FacebookInitHandler>(this)));
}

bool FacebookInitHandler::UserServiceReady() const {
    return _userService && _userService->IsInitialized;
}

Engine::Routine FacebookInitHandler::StartRoutine(Engine::Ref<FacebookInitHandler> self) {
    const float bound = self->_config ? self->_config->userServiceWaitSeconds : 30.0f;
    const double deadline = Engine::Time::RealtimeSinceStartupAsDouble() + bound;
    // A destroyed handler also ends the wait; the check after the yield then leaves before any
    // field is touched.
    auto readyOrLate = std::make_shared<const Engine::WaitUntil>([self, deadline] {
        return !self || self->UserServiceReady() || Engine::Time::RealtimeSinceStartupAsDouble() >= deadline;
    });
    co_yield readyOrLate;
    if (!self) co_return;
    if (!self->UserServiceReady()) {
        // The loader and the boot wait for this report; the activation still follows the service.
        self->ReportOnce(false,
                         "Facebook SDK: the user service was not ready within " + Seconds(bound) + " s");
        auto ready =
            std::make_shared<const Engine::WaitUntil>([self] { return !self || self->UserServiceReady(); });
        co_yield ready;
        if (!self) co_return;
    }
    // The flag outlives Cleanup, so a second Initialize does not add the delegate twice.
    if (UserCentricsController* consent = self->_userService->UserCentrics();
        consent && !self->_consentSubscribed) {
        consent->OnChanged.Add(Engine::Delegate<void()>(self.Get(), &FacebookInitHandler::OnConsentChanged));
        self->_consentSubscribed = true;
    }
    self->FacebookActivateApp();
}

void FacebookInitHandler::FacebookActivateApp() {
    if (_isFacebookActivated) return;
    // Set before the SDK answers, so a resume that arrives while Init is pending cannot start a
    // second one.
    _isFacebookActivated = true;
    if (Externals::SocialSdk::IsInitialized()) {
        CompleteActivation();
        return;
    }
    Engine::Ref<FacebookInitHandler> self(this);
    // The reference is looked up only on the main thread, as the handler may be gone by the time
    // the SDK completes.
    Externals::SocialSdk::Init([self] {
        RunOnMainThread([self] {
            if (FacebookInitHandler* handler = self.Get()) handler->CompleteActivation();
        });
    });
    StartCoroutine(SdkInitBound(self, _config ? _config->sdkInitWaitSeconds : 10.0f));
}

Engine::Routine FacebookInitHandler::SdkInitBound(Engine::Ref<FacebookInitHandler> self, float seconds) {
    auto wait = std::make_shared<const Engine::WaitForSecondsRealtime>(seconds);
    co_yield wait;
    // Settles the report alone: a completion after the bound still runs CompleteActivation, whose
    // success report is then dropped.
    if (self && !self->_reported)
        self->ReportOnce(false, "Facebook SDK did not finish initializing within " + Seconds(seconds) + " s");
}

void FacebookInitHandler::CompleteActivation() {
    // Consent goes first, so the logging switch is already set when ActivateApp runs.
    SetFbConsent();
    Externals::SocialSdk::ActivateApp();
    TessorinMeta::Log("Facebook SDK activated");
    ReportOnce(true);
}

void FacebookInitHandler::ReportOnce(bool success, const std::string& error) {
    if (_reported) return;
    _reported = true;
    if (success)
        OnInitializationSuccess();
    else {
        // The loader's report has no room for the reason: the log keeps it.
        TessorinMeta::Log(error, "error");
        OnInitializationFailed(error);
    }
}

// One granted entry of the three is enough; without a user service or consent controller both
// switches are turned off.
void FacebookInitHandler::SetFbConsent() {
    UserCentricsController* consent = _userService ? _userService->UserCentrics() : nullptr;
    bool granted = false;
    if (consent) {
        for (const char* name : {kConsentAudienceNetwork, kConsentNetwork, kConsentSdk}) {
            if (consent->GetConsentByName(name)) {
                granted = true;
                break;
            }
        }
    }
    Externals::SocialSdk::SetAutoLogAppEventsEnabled(granted);
    Externals::SocialSdk::SetAdvertiserIDCollectionEnabled(granted);
}

void FacebookInitHandler::OnConsentChanged() {
    SetFbConsent();
}

void FacebookInitHandler::OnApplicationPause(bool paused) {
    if (!paused) FacebookActivateApp();
}

void FacebookInitHandler::Cleanup() {
    // The consent subscription stays: the switches keep following consent.
    TNMetaComponentT::Cleanup();
}

void FacebookInitHandler::OnDestroy() {
    if (!_consentSubscribed || !_userService) return;
    // Removal needs a delegate built from the same object and method as the one StartRoutine
    // added.
    if (UserCentricsController* consent = _userService->UserCentrics())
        consent->OnChanged.Remove(Engine::Delegate<void()>(this, &FacebookInitHandler::OnConsentChanged));
    _consentSubscribed = false;
}

} // namespace TessorinSDK
