// The consent controller's query side: consent per service, vendor and purpose, the US-privacy
// opt-out, and the tracking-authorization helpers.

#include <algorithm>
#include <cctype>
#include <memory>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "api/consent/ConsentStatics.h"
#include "api/consent/UserCentricsController.h"
#include "core/analytics/Analytics.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

AnalyticsBase* RootAnalytics() {
    auto* root = Engine::GameObject::FindObjectOfType<TessorinMeta>(true);
    return root ? root->analytics() : nullptr;
}

bool VendorConsented(const Externals::TcfVendor* vendor) {
    return vendor && vendor->consent.has_value() && *vendor->consent;
}

// The tracking-authorization values kept for the process.
struct AttView {
    UserCentricsController::AttStatusValue& status;
    std::string& pending;
    std::string& lastSet;
};

AttView AttState() {
    auto& statics = detail::GetConsentStatics();
    return {statics.attStatus, statics.pendingAttStatusForUserProperty, statics.attStatusLastSetValue};
}

} // namespace

std::optional<bool> UserCentricsController::StatusByName(const std::string& name) const {
    if (const ServiceConsent* consent = GetServiceConsentByName(name)) return consent->status;
    return std::nullopt;
}

bool UserCentricsController::IsConsentAdsCustom() {
    if (_isAcceptAll) return true;
    if (!_consents) {
        Engine::Debug::Log("Trying to get IsConsentAds when contesnts is not updated! - Use FALSE value");
        return false;
    }
    // Offline defaults are denied: a failed consent SDK must not read as consent to custom ads.
    if (_isOfflineDefaults) return false;
    if (!_isConsentAdsCustom) {
        _isConsentAdsCustom =
            std::none_of(_consents->begin(), _consents->end(), [](const ServiceConsent& consent) {
                return GetDataProvider(consent).isAds && !consent.status;
            });
    }
    return *_isConsentAdsCustom;
}

bool UserCentricsController::GetConsentTessorinGmbh() {
    if (_isAcceptAll) return true;
    if (!_consents) return false;
    if (!_isConsentTessorinGmbh) {
        auto status = StatusByName(NAME_Tessorin_GmbH);
        if (!status) Log(std::string("Not found: ") + NAME_Tessorin_GmbH);
        _isConsentTessorinGmbh = status.value_or(false);
        Log(std::string("TessorinGmbHGAID: ") + TrueFalse(*_isConsentTessorinGmbh));
    }
    return *_isConsentTessorinGmbh;
}

bool UserCentricsController::GetConsentFirebase() {
    if (_isAcceptAll) return true;
    if (!_consents) return false;
    if (!_isConsentFirebase) {
        const ServiceConsent* consent = GetServiceConsentByTemplate(TEMPLATE_Firebase);
        if (!consent) Log("Not found: Firebase");
        _isConsentFirebase = consent && consent->status;
        Log(std::string("Firebase: ") + TrueFalse(*_isConsentFirebase));
    }
    return *_isConsentFirebase;
}

bool UserCentricsController::IsConsentFacebook() {
    if (_isAcceptAll) return true;
    if (!_consents) return false;
    if (!_isConsentFacebook) {
        auto status = StatusByName("Facebook SDK");
        if (!status) status = StatusByName("Facebook");
        if (!status) Log("Not found: Facebook");
        _isConsentFacebook = status.value_or(false);
        Log(std::string("Facebook: ") + TrueFalse(*_isConsentFacebook));
    }
    return *_isConsentFacebook;
}

bool UserCentricsController::GetConsentFacebook() {
    if (_isAcceptAll) return true;
    if (!_consents) return false;
    auto status = StatusByName("Facebook SDK");
    if (!status) Log("Not found: Facebook");
    Log(std::string("Facebook: ") + TrueFalse(status.value_or(false)));
    return status.value_or(false);
}

bool UserCentricsController::GetConsentAmazon() {
    if (_isAcceptAll) return true;
    if (!_consents) return false;
    if (auto status = StatusByName("Amazon Mobile Ads")) {
        Log(std::string("Amazon Mobile Ads: ") + TrueFalse(*status));
        return *status;
    }
    if (const ServiceConsent* consent = GetServiceConsentByPartname("amazon")) {
        Log(std::string("Amazon: found in consents by 'amazon': ") + TrueFalse(consent->status));
        return consent->status;
    }
    Log("Not found: Amazon Mobile Ads");
    Log("Amazon Mobile Ads: False");
    return false;
}

bool UserCentricsController::GetConsentByName(const std::string& name) {
    if (_isAcceptAll) return true;
    if (!_consents) return false;
    auto status = StatusByName(name);
    if (!status) Log("Not found: " + name);
    Log(name + ": " + TrueFalse(status.value_or(false)));
    return status.value_or(false);
}

bool UserCentricsController::GetAteFlag() {
    if (_isAcceptAll) return true;
    if (!_consents) return false;
    return StatusByName("Facebook Audience Network").value_or(false);
}

bool UserCentricsController::GetConsentLiveRamp() {
    if (_isAcceptAll) return true;
    if (Externals::ConsentManager::GetUSPData()) return !IsCPPAOptedOut();
    const Externals::TcfVendor* vendor = GetTcfVendorByVendorID(97);
    if (!vendor) vendor = GetTcfVendorByPartname("liveramp");
    if (!vendor) {
        Log("Cant find vendor liveramp!");
        return false;
    }
    Log("Find vendor with id: " + std::to_string(vendor->id) + ". name: " + vendor->name);
    return VendorConsented(vendor);
}

bool UserCentricsController::GetConsentByVendorID(int id) {
    return VendorConsented(GetTcfVendorByVendorID(id));
}

bool UserCentricsController::GetConsentByVendorName(const std::string& part) {
    return VendorConsented(GetTcfVendorByPartname(part));
}

const UserCentricsController::ServiceConsent*
UserCentricsController::GetServiceConsentByName(const std::string& name) const {
    if (!_consents || name.empty()) return nullptr;
    for (const auto& consent : *_consents)
        if (consent.dataProcessor == name) return &consent;
    return nullptr;
}

const UserCentricsController::ServiceConsent*
UserCentricsController::GetServiceConsentByTemplate(const std::string& templateId) const {
    if (!_consents || templateId.empty()) return nullptr;
    for (const auto& consent : *_consents)
        if (consent.templateId == templateId) return &consent;
    return nullptr;
}

const UserCentricsController::ServiceConsent*
UserCentricsController::GetServiceConsentByPartname(const std::string& part) const {
    if (!_consents || part.empty()) return nullptr;
    for (const auto& consent : *_consents)
        if (Lower(consent.dataProcessor).find(part) != std::string::npos) return &consent;
    return nullptr;
}

const UserCentricsController::ServiceConsent*
UserCentricsController::GetServiceConsent(const std::string& templateId) const {
    if (!_consents) return nullptr;
    for (size_t i = 0; i < _consents->size(); ++i)
        if ((*_consents)[i].templateId == templateId) return &(*_consents)[i];
    return nullptr;
}

const Externals::TcfVendor* UserCentricsController::GetTcfVendorByVendorID(int id) {
    const auto& data = TCFData();
    if (!data) return nullptr;
    for (const auto& vendor : data->vendors)
        if (vendor.id == id) return &vendor;
    return nullptr;
}

const Externals::TcfVendor* UserCentricsController::GetTcfVendorByPartname(const std::string& part) {
    const auto& data = TCFData();
    if (!data || part.empty()) return nullptr;
    for (const auto& vendor : data->vendors)
        if (Lower(vendor.name).find(part) != std::string::npos) return &vendor;
    return nullptr;
}

bool UserCentricsController::IsCPPAOptedOut() const {
    if (!Externals::ConsentManager::IsInitialized()) return false;
    const auto usp = Externals::ConsentManager::GetUSPData();
    Engine::Debug::Log(std::string("USP not null: ") + TrueFalse(usp.has_value()));
    if (!usp) return false;
    Engine::Debug::Log("USP_string: " + usp->uspString + " CCPA OptedOut: " + TrueFalse(usp->optedOut));
    return usp->optedOut;
}

// --- tracking authorization ---

UserCentricsController::AttStatusValue UserCentricsController::AttStatus() {
    if (AttState().status == AttStatusValue::NotDetermined) GetAttStatus();
    return AttState().status;
}

void UserCentricsController::GetAttStatus() {
    static const std::function<void(AttStatusValue)> store = [](AttStatusValue status) {
        AttState().status = status;
        SetAttStatusUserProperty(status);
    };
    Externals::ConsentManager::GetTrackingAuthorizationStatus(store);
}

std::string UserCentricsController::AttStatusToUserPropertyValue(AttStatusValue status) {
    switch (status) {
    case AttStatusValue::Authorized:
        return "authorized";
    case AttStatusValue::Denied:
        return "denied";
    case AttStatusValue::Restricted:
        return "restricted";
    case AttStatusValue::NotDetermined:
        return "not_determined";
    }
    return "not_determined";
}

void UserCentricsController::SetAttStatusUserProperty(AttStatusValue status) {
    AttState().pending = AttStatusToUserPropertyValue(status);
}

void UserCentricsController::FlushPendingAttStatusUserProperty(AnalyticsBase* analytics) {
    if (!analytics) return;
    auto state = AttState();
    std::string value;
    if (!state.pending.empty()) {
        value = state.pending;
        state.pending.clear();
    } else if (state.status != AttStatusValue::NotDetermined) {
        value = AttStatusToUserPropertyValue(state.status);
    }
    if (value.empty() || value == state.lastSet) return;
    state.lastSet = value;
    analytics->SetUserProperty("att_status", value);
}

Engine::Routine UserCentricsController::ShowATT() {
    if (attRequest) co_return;
    attRequest = true;
    Engine::Routine request = RequestATT();
    co_yield request;
}

Engine::Routine UserCentricsController::RequestATT() {
    std::weak_ptr<int> alive = _alive;
    Log("Ask for ATT");
    PromptForAppTrackingTransparency([](AttStatusValue) {});
    auto wait = std::make_shared<const Engine::WaitForSeconds>(0.2f);
    co_yield wait;
    if (alive.expired()) co_return;
    GetAuthorizationStatus([this, alive](AttStatusValue status) {
        if (alive.expired()) return;
        AttState().status = status;
        SetAttStatusUserProperty(status);
        if (status == AttStatusValue::Authorized)
            SendAnaliticEvent(ATT_ACCEPT, true);
        else if (status == AttStatusValue::Restricted)
            SendAnaliticEvent(ATT_RESTRICTED, false);
        else if (status == AttStatusValue::Denied)
            SendAnaliticEvent(ATT_DENIED, false);
        _OnServicesUpdated();
    });
}

void UserCentricsController::SendAnaliticEvent(const std::string& key, bool) {
    if (AnalyticsBase* analytics = RootAnalytics()) analytics->LogEvent(key, PlatformEventData{}, false);
}

void UserCentricsController::PromptForAppTrackingTransparency(std::function<void(AttStatusValue)>) {
    Engine::Debug::Log("AppTrackingTransparency Not supported for this platform.");
}

void UserCentricsController::GetAuthorizationStatus(std::function<void(AttStatusValue)>) {
    Engine::Debug::Log("AppTrackingTransparency Not supported for this platform.");
}

} // namespace TessorinSDK
