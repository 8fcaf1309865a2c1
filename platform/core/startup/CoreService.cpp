/*
 * Decides whether start-up may go on, and opens a panel or popup when it may not. Initialize
 * starts a routine that probes the internet and then waits for the hosted services' dependency
 * answer; only the available answer sets _isInitialized. The second gate runs from InitJobsRoutine
 * through RunVpnCheckRoutine to CheckVpnRoutine, which asks the server about the user and hands
 * back three flags that select the popup. Routines run on the SDK root's component and receive
 * answers through shared pointers that callbacks fill. Initialize resets _settings, so remote
 * values must be applied after it.
 */
#include "core/startup/CoreService.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

#include "Engine/Application.h"
#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Externals/HostedDependencies.h"
#include "Externals/SystemUrl.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "core/analytics/Analytics.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/InternetDetector.h"
#include "core/startup/VpnResponse.h"
#include "core/ui/UIPanelNoInternetData.h"

namespace TessorinSDK {

namespace {

constexpr const char* kPanelNoInternet = "PanelNoInternet";
constexpr const char* kHasUserIdKey = "HAS_TN_USER_ID";

// The name lives in a function-local static, built on first use. The reset hook is registered
// once, with the first call, and assigns to the same string, so references handed out earlier stay
// valid after a reset.
std::string& CompanyNameSlot() {
    static std::string name = CoreService::kDefaultCompanyName;
    static const bool registered =
        (Engine::RegisterStaticReset([] { name = CoreService::kDefaultCompanyName; }), true);
    (void)registered;
    return name;
}

std::string Lower(std::string text) {
    // std::tolower has undefined behaviour for negative values other than EOF; the unsigned char
    // parameter keeps bytes above 0x7F from arriving as negative ones.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// std::all_of is true for an empty range, so an empty text counts as blank too.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Null both without an SDK root and when the root yields no such service, so callers must test the
// result.
UserService* FindUserService() {
    TessorinMeta* root = TessorinMeta::Instance();
    return root ? root->GetService<UserService>(false) : nullptr;
}

// The routine runner of a service: a behaviour on its live object, else the root.
Engine::Behaviour* ServiceRunner(TNService* service, Engine::Behaviour* fallback) {
    // A null service, a service whose object is gone and an object without a behaviour all end at
    // the fallback.
    if (service) {
        if (Engine::GameObject* object = service->serviceObject.Get()) {
            if (auto* behaviour = object->GetComponent<Engine::Behaviour>()) return behaviour;
        }
    }
    return fallback;
}

} // namespace

// ---------------------------------------------------------------- settings

std::string CoreService::CompanyName() {
    return CompanyNameSlot();
}

// Takes effect at the next GetMail call that falls back to a built-in address, because the name is
// read anew there.
void CoreService::SetCompanyName(std::string name) {
    CompanyNameSlot() = std::move(name);
}

Engine::Behaviour* CoreService::Runner() {
    return TessorinMeta::Instance();
}

void CoreService::DeclareFields(Engine::FieldRegistry& fields) {
    CoreServiceBase::DeclareFields(fields);
    // _settings is not registered here: it takes its values from _default_settings in Initialize
    // and from remote JSON after that.
    fields.Reference("_uiEvents", Engine::AssetReference(_uiEvents))
        .Reference("_analytics", Engine::AssetReference(_analytics))
        .Field("_default_settings", _default_settings)
        .Private()
        .Field("EMAIL_FELSOR", EMAIL_FELSOR)
        .Field("EMAIL_SECOND", EMAIL_SECOND);
}

// Serializes the defaults and not _settings, so remote values already applied do not show in the
// result.
std::string CoreService::GetDefaultConfigJson() {
    return Engine::JsonUtility::ToJson(_default_settings);
}

// Writes into the working copy only. A call made before Initialize has no lasting effect, since
// Initialize copies the defaults over _settings.
void CoreService::UpdateFromRemoteConfig(const std::string& jsonData) {
    if (jsonData.empty()) {
        TessorinMeta::Log("No Remote Config data for Core Service, using defaults");
        return;
    }
    // Unreadable remote data must not stop start-up, so the exception ends here as a log entry.
    try {
        Engine::JsonUtility::FromJsonOverwrite(jsonData, _settings);
        TessorinMeta::Log("Core Service updated from Remote Config");
    } catch (const std::exception& e) {
        TessorinMeta::Log(std::string("Failed to update Core settings from Remote Config: ") + e.what(),
                          "error");
    }
}

// ---------------------------------------------------------------- start-up gate

void CoreService::Initialize() {
    // This method runs again on each retry from the no-internet panel, so the outcome of the
    // earlier run is cleared before anything else.
    _isInitialized = false;
    _heldByDependencies.clear();
    // Every field back to its default, whatever an earlier run or remote value set.
    Engine::JsonUtility::CopyFields(_default_settings, _settings);
    TessorinMeta::Log("Core Service initializing");
    // Without a root nothing can run the routine: the settings are already reset, but
    // _isInitialized stays false.
    Engine::Behaviour* runner = Runner();
    if (!runner) {
        TessorinMeta::Log("Core Service cannot run its checks: no SDK root", "error");
        return;
    }
    runner->StartCoroutine(InitializeRoutine());
}

// Ends in one of three ways: offline, with the panel asked for and a fresh Initialize as its
// resume action; available, with _isInitialized set; or any other dependency answer, with its text
// kept in _heldByDependencies.
Engine::Routine CoreService::InitializeRoutine() {
    // Shared ownership keeps the flag valid for the callback even if this routine is gone. It
    // starts false, so a probe that ends without calling back counts as offline.
    auto online = std::make_shared<bool>(false);
    auto probe = InternetDetector::IsInternetConnectionAvailable([online](bool result) { *online = result; });
    co_yield probe;
    if (!*online) {
        TessorinMeta::Log("No internet connection, showing message");
        // The retry is a whole new run, not a continuation of this one. The lambda holds a bare
        // this, so the service must still exist when the panel resumes.
        ShowMessageNoInternetConnection(true, [this] { Initialize(); });
        co_return;
    }

    // The optional tells "not answered yet" from "answered with an empty text"; waiting for a
    // non-empty string would hang on an empty answer.
    auto status = std::make_shared<std::optional<std::string>>();
    Externals::HostedDependencies::CheckAndFix([status](const std::string& answer) { *status = answer; });
    // An answer given inside CheckAndFix is already stored in status, so the wait works for an
    // immediate and a late answer alike.
    auto answered = std::make_shared<const Engine::WaitUntil>([status] { return status->has_value(); });
    co_yield answered;
    if (**status == Externals::HostedDependencies::kAvailable) {
        TessorinMeta::Log("Core Service initialized");
        _isInitialized = true;
    } else {
        // The gate stays closed and start-up holds here; the app's start-up tells the player.
        TessorinMeta::Log("Could not resolve all hosted services dependencies: " + **status, "error");
        // An empty _heldByDependencies means that nothing holds start-up, so an empty answer is
        // replaced by a text; otherwise the held state could not be seen from outside.
        _heldByDependencies = (*status)->empty() ? std::string("no answer") : **status;
    }
}

// ---------------------------------------------------------------- connectivity checks

void CoreService::CheckInternetConnection() {
    if (Engine::Behaviour* runner = Runner()) runner->StartCoroutine(CheckInternetConnectionRoutine());
}

// Unlike the start-up gate, this check leaves _isInitialized alone and gives the panel no resume
// action.
Engine::Routine CoreService::CheckInternetConnectionRoutine() {
    auto online = std::make_shared<bool>(false);
    auto probe = InternetDetector::IsInternetConnectionAvailable([online](bool result) { *online = result; });
    co_yield probe;
    TessorinMeta::Log(std::string("Is Internet Connection Available: ") + (*online ? "True" : "False"));
    if (!*online) ShowMessageNoInternetConnection(false, nullptr);
}

// Only reports: the callback goes straight to the detector, and an offline answer opens no panel.
void CoreService::GetInternetConnectionStatus(std::function<void(bool)> onResult) {
    Engine::Behaviour* runner = Runner();
    if (!runner) {
        // Without the root nothing can probe; say offline rather than leave the caller waiting.
        if (onResult) onResult(false);
        return;
    }
    runner->StartCoroutine(InternetDetector::IsInternetConnectionAvailable(std::move(onResult)));
}

// Without the stored user flag, or without a root, both callbacks run before this method returns;
// otherwise they run from the routine, after the probe. Callers must cope with either timing.
void CoreService::CheckInternetConnectionWithCallback(bool isHidePanelOnConnection,
                                                      std::function<void(bool)> connectionCallback,
                                                      std::function<void()> OnResume,
                                                      std::function<void(bool)> onResult) {
    // Before the platform knows this player there is nothing to protect: no probe.
    if (Engine::PlayerPrefs::GetInt(kHasUserIdKey, 0) != 1) {
        if (connectionCallback) connectionCallback(true);
        if (onResult) onResult(true);
        return;
    }
    Engine::Behaviour* runner = Runner();
    if (!runner) {
        if (connectionCallback) connectionCallback(false);
        if (onResult) onResult(false);
        return;
    }
    runner->StartCoroutine(CheckInternetConnectionWithCallbackRoutine(
        isHidePanelOnConnection, std::move(connectionCallback), std::move(OnResume), std::move(onResult)));
}

// The callbacks are taken by value so that the coroutine frame owns them; references would dangle
// once the starting call had returned.
Engine::Routine CoreService::CheckInternetConnectionWithCallbackRoutine(
    bool isHidePanelOnConnection, std::function<void(bool)> connectionCallback,
    std::function<void()> OnResume, std::function<void(bool)> onResult) {
    auto online = std::make_shared<bool>(false);
    auto probe = InternetDetector::IsInternetConnectionAvailable([online](bool result) { *online = result; });
    co_yield probe;
    // The order is fixed: connectionCallback hears the result before the panel opens, onResult
    // after it.
    if (connectionCallback) connectionCallback(*online);
    if (!*online) {
        // The wrapper gives the panel a callable action even when OnResume is empty.
        ShowMessageNoInternetConnection(isHidePanelOnConnection, [OnResume] {
            if (OnResume) OnResume();
        });
    }
    // This is the result of the one probe above; a connection that returns while the panel is open
    // is not reported here.
    if (onResult) onResult(*online);
}

void CoreService::ShowMessageNoInternetConnection(bool isHidePanelOnConnection,
                                                  std::function<void()> onResume) {
    auto data = std::make_shared<UIPanelNoInternetData>();
    data->panelName = kPanelNoInternet;
    data->onResume = std::move(onResume);
    data->isHidePanelOnConnection = isHidePanelOnConnection;
    // Without the asset the panel data is dropped together with onResume, so the resume action
    // does not run.
    if (!_uiEvents) {
        TessorinMeta::Log("Core Service has no UI events asset; cannot open " + data->panelName, "error");
        return;
    }
    _uiEvents->OpenPanel(data);
}

// ---------------------------------------------------------------- VPN and user check

Engine::Routine CoreService::InitJobsRoutine(std::function<void()> onComplete) {
    TessorinMeta::Log("InitJobsRoutine started");
    // Stays false when the check ends without calling back, so onComplete is skipped then just as
    // it is for a failed check.
    auto passed = std::make_shared<bool>(false);
    auto check = RunVpnCheckRoutine([passed](bool result) { *passed = result; });
    co_yield check;
    if (*passed && onComplete) onComplete();
}

// Has no work of its own but does call back, unlike the base version. The co_return is what makes
// this function a coroutine.
Engine::Routine CoreService::StartupJobsRoutine(std::function<void()> onComplete) {
    if (onComplete) onComplete();
    co_return;
}

// Turns the three flags of CheckVpnRoutine into at most one popup and then one pass or fail
// answer. The popup is requested before onComplete hears false.
Engine::Routine CoreService::RunVpnCheckRoutine(std::function<void(bool)> onComplete) {
    struct Outcome {
        bool passed = false;
        bool vpnDetected = false;
        bool error = false;
    };
    auto outcome = std::make_shared<std::optional<Outcome>>();
    auto check = CheckVpnRoutine([outcome](bool passed, bool vpnDetected, bool error) {
        *outcome = Outcome{passed, vpnDetected, error};
    });
    co_yield check;
    // A check that ended without an answer (it threw) decides nothing.
    if (!*outcome) co_return;
    const Outcome result = **outcome;
    if (!result.passed) {
        // An error takes precedence over the VPN flag. Without one, vpnDetected true and
        // isSkipVpnCheck false give the VPN message; the same detection with isSkipVpnCheck true
        // gives the account message, because switching off the VPN would not help then.
        if (result.error) {
            TessorinMeta::Log("VPN check API error, showing error message", "warning");
            ShowMessageError();
        } else if (!result.vpnDetected || _settings.isSkipVpnCheck) {
            TessorinMeta::Log("invalid user", "warning");
            ShowMessageUserNotValid();
        } else {
            TessorinMeta::Log("invalid user, vpn detected from client", "warning");
            ShowVPNMessage();
        }
    }
    if (onComplete) onComplete(result.passed);
}

// Adds nothing to RunVpnCheckRoutine but its own virtual entry point, so a subclass can treat
// resuming differently from start-up.
Engine::Routine CoreService::RunVpnCheckOnResume(std::function<void(bool)> onComplete) {
    auto check = RunVpnCheckRoutine(std::move(onComplete));
    co_yield check;
}

// Reports passed, vpnDetected and error. No API service gives true, false, false; a request
// answered by the error callback passes with the detected flag; a readable reply passes or fails
// by isValidUser; an unreadable one fails with error set. Passed and error are not both true in
// any of these.
Engine::Routine CoreService::CheckVpnRoutine(std::function<void(bool, bool, bool)> callback) {
    TessorinMeta* root = TessorinMeta::Instance();
    UserService* userService = root ? root->GetService<UserService>(false) : nullptr;
    OrderedStringMap identifiers;
    OrderedStringMap consentData;
    if (userService) {
        // Identifiers are read only after the service reports itself ready. The condition reads
        // through a raw pointer, so the service must stay alive for the whole wait.
        auto userReady =
            std::make_shared<const Engine::WaitUntil>([userService] { return userService->IsInitialized; });
        co_yield userReady;
        identifiers = userService->GetIdentifiers(true, true);
        consentData = userService->GetConsentDataParamsDict();
    } else {
        // Without a user service the server still judges the connection; it gets no identifiers.
        TessorinMeta::Log("No UserService registered; the VPN check goes without identifiers", "warning");
    }

    APIService* apiService = root ? root->GetService<APIService>(false) : nullptr;
    // With nobody to ask, the player passes, and the device's own VPN detection is not run.
    if (!apiService) {
        if (callback) callback(true, false, false);
        co_return;
    }
    auto apiReady =
        std::make_shared<const Engine::WaitUntil>([apiService] { return apiService->IsInitialized; });
    co_yield apiReady;

    // Detection and the skip setting are read after both waits, so a remote value that arrived
    // meanwhile counts.
    const bool vpnDetected = _vpnDetector.IsVPNDetected();
    const bool isSkipVpnCheck = _settings.isSkipVpnCheck;
    // The detection as far as the settings let it count: detected true with skip true gives false.
    // Analytics gets this and the raw flag, while the request carries the raw flag and the skip
    // flag.
    const bool vd = vpnDetected && !isSkipVpnCheck;

    struct Reply {
        bool success = false;
        std::string text;
    };
    auto reply = std::make_shared<std::optional<Reply>>();
    apiService->CheckVPN(
        ServiceRunner(userService, root), identifiers, consentData,
        [reply](const std::string& text) {
            // The first answer wins in both callbacks, so the reply cannot change once the routine
            // has begun to read it.
            if (!*reply) *reply = Reply{true, text};
        },
        [reply](const std::string& text) {
            if (!*reply) *reply = Reply{false, text};
        },
        isSkipVpnCheck, vpnDetected);
    auto answered = std::make_shared<const Engine::WaitUntil>([reply] { return reply->has_value(); });
    // If CheckVPN has already answered inside the call, the routine goes on without waiting.
    if (!*reply) co_yield answered;

    bool passed = false;
    bool error = false;
    // success tells which callback answered, not whether the user is valid; that comes from the
    // text.
    if ((*reply)->success) {
        const std::string& text = (*reply)->text;
        TessorinMeta::Log("VPN check response: " + text);
        try {
            VpnResponse response;
            Engine::JsonUtility::FromJsonOverwrite(text, response);
            passed = response.isValidUser;
            if (_analytics)
                _analytics->LogVPN(
                    vpnDetected, vd, response, _vpnDetector.FoundVpnInterfaceName,
                    std::map<std::string, std::string>(identifiers.begin(), identifiers.end()),
                    std::map<std::string, std::string>(consentData.begin(), consentData.end()));
        } catch (const std::exception& e) {
            // A reply that cannot be read fails the check, in contrast to a request that brought
            // no reply, which lets the player pass.
            TessorinMeta::Log(std::string("Failed to parse VPN response: ") + e.what(), "error");
            passed = false;
            error = true;
        }
    } else {
        // The server could not be asked: the player is not held back by our own trouble.
        TessorinMeta::Log("VPN check error: " + (*reply)->text);
        passed = true;
    }

    if (passed) {
        if (callback) callback(true, vpnDetected, false);
    } else {
        TessorinMeta::Log("VPN check failed");
        if (callback) callback(false, vpnDetected, error);
    }
}

// ---------------------------------------------------------------- popups

void CoreService::Show(const PopupToShowData& data) {
    TessorinMeta::Log("Show popup: " + data.title + " - " + data.text);
    // Without the asset no popup appears, so none of its actions, quitting included, can run.
    if (!_uiEvents) {
        TessorinMeta::Log("Core Service has no UI events asset; the popup cannot be shown", "error");
        return;
    }
    _uiEvents->ShowNativeCustomPopup(data.title, data.text, data.actions, data.actionDismiss);
}

// The button and the dismissal both quit, so this popup offers no way back into the game. The
// actions hold a bare this, so the service must outlive the popup.
void CoreService::ShowMessageError() {
    Show({"", _MSG_ERROR, {{"Ok", [this] { QuitApp(); }}}, [this] { QuitApp(); }});
}

void CoreService::ShowVPNMessage() {
    Show({"", _MSG_VPN, {{"Ok", [this] { QuitApp(); }}}, [this] { QuitApp(); }});
}

void CoreService::ShowMessageUserNotValid() {
    std::string text = _MSG_ACCOUNT_NOT_VALID;
    const std::string placeholder = "{0}";
    // Replaces the first "{0}" only: "please contact {0} " becomes "please contact ", the address
    // and a space. A text without the placeholder is shown unchanged.
    if (auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), GetMail());
    Show({"",
          text,
          {{"Contact support",
            [this] {
                // Opening the mail link does not quit, so the popup is shown again 0.2 seconds
                // later; otherwise the player would be left without it after coming back.
                Externals::SystemUrl::Open(GetMailtoLink());
                if (Engine::Behaviour* runner = Runner())
                    runner->StartCoroutine(DelayedShowMessageUserNotValid(0.2f));
            }},
           {"Quit", [this] { QuitApp(); }}},
          [this] { QuitApp(); }});
}

Engine::Routine CoreService::DelayedShowMessageUserNotValid(float delay) {
    // Real time: the popup must come back even over a game paused at time scale 0.
    auto wait = std::make_shared<const Engine::WaitForSecondsRealtime>(delay);
    co_yield wait;
    ShowMessageUserNotValid();
}

std::string CoreService::EscapeDataString(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Worst case: each input byte becomes three characters, a percent sign and two hex digits.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        // std::isalnum depends on the locale and may accept bytes above 0x7F; the range test makes
        // sure that parts of multi-byte UTF-8 characters are encoded.
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // High four bits first, then the low four: a space, 0x20, gives %20, and the two bytes
            // C3 A9 give %C3%A9.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// Subject and body are escaped because a raw space or ampersand would break the link's query; the
// address goes in as it is. An ID of abc gives the body ID%3A%20abc, and without a user service
// nothing follows the %20.
std::string CoreService::GetMailtoLink() {
    UserService* userService = FindUserService();
    const std::string idfv = userService ? userService->Idfv() : std::string();
    return "mailto:" + GetMail() +
           "?subject=" + EscapeDataString("User Support Request - Unable to Access Game") +
           "&body=" + EscapeDataString("ID: " + idfv);
}

// A configured address that is not blank wins and is returned untrimmed. Otherwise the company
// name decides, whatever its letter case: the default "Felsor" contains "felsor" and picks
// EMAIL_FELSOR, while a name without it picks EMAIL_SECOND.
std::string CoreService::GetMail() {
    if (!IsBlank(_settings.customerSupportEmail)) return _settings.customerSupportEmail;
    return Lower(CompanyName()).find("felsor") != std::string::npos ? EMAIL_FELSOR : EMAIL_SECOND;
}

void CoreService::QuitApp() {
    Engine::Application::RequestQuit();
}

} // namespace TessorinSDK
