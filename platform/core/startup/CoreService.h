#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Routine.h"
#include "core/startup/CoreServiceBase.h"
#include "core/startup/VPNDetector.h"
#include "core/ui/UIGameEvent.h"

namespace Engine {
class Behaviour;
}

namespace TessorinSDK {

class Analytics;

// The settings of remote key "core".
struct CoreSettings : Engine::Serializable {
    bool isSkipVpnCheck = false;
    bool isSkipInternetCheck = false;
    // Empty (or blank) selects a built-in support address.
    std::string customerSupportEmail;
    bool isAnalyticsEnabled = true;
    std::string analyticsToken;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("isSkipVpnCheck", isSkipVpnCheck)
            .Field("isSkipInternetCheck", isSkipInternetCheck)
            .Field("customerSupportEmail", customerSupportEmail)
            .Field("isAnalyticsEnabled", isAnalyticsEnabled)
            .Field("analyticsToken", analyticsToken);
    }
};

struct PopupToShowData {
    std::string title;
    std::string text;
    std::vector<NativePopupAction> actions;
    std::function<void()> actionDismiss;
};

// The SDK's first start-up gate (internet and the hosted services' dependencies) and
// its account gate (the VPN and user check once the API service has reported).
// Asynchronous answers ("tasks") arrive through callbacks on the main thread.
class CoreService : public CoreServiceBase {
public:
    static constexpr const char* _MSG_ERROR = "Something went wrong, Please try again shortly";
    static constexpr const char* _MSG_VPN =
        "In order to play this game, you must disable your VPN connection";
    static constexpr const char* _MSG_ACCOUNT_NOT_VALID =
        "It looks like there is something wrong with your account, please contact {0} ";

    std::shared_ptr<UIGameEvent> _uiEvents;
    std::shared_ptr<Analytics> _analytics;
    CoreSettings _default_settings;
    CoreSettings _settings;
    // The two built-in support addresses (configuration).
    std::string EMAIL_FELSOR;
    std::string EMAIL_SECOND;

    const CoreSettings& Settings() const { return _settings; }
    // The hosted services' dependency answer that holds start-up for good; empty while none does.
    const std::string& HeldByDependencies() const { return _heldByDependencies; }

    // The application's company name, which picks the built-in support address; a new
    // Application starts from the default.
    static constexpr const char* kDefaultCompanyName = "Felsor";
    static std::string CompanyName();
    static void SetCompanyName(std::string name);

    // Percent-encoding of data (RFC 3986): unreserved characters stay, every other byte of the UTF-8 text is
    // encoded.
    static std::string EscapeDataString(const std::string& text);

    // The device's VPN detection; remembers the interface it found last.
    VPNDetector _vpnDetector;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    std::string GetDefaultConfigJson() override;
    Engine::Routine InitJobsRoutine(std::function<void()> onComplete) override;
    Engine::Routine StartupJobsRoutine(std::function<void()> onComplete) override;
    void CheckInternetConnection() override;

    // The full internet probe.
    virtual void GetInternetConnectionStatus(std::function<void(bool)> onResult);
    // onResult gets what the task answers (false when offline and the panel opened).
    virtual void CheckInternetConnectionWithCallback(bool isHidePanelOnConnection,
                                                     std::function<void(bool)> connectionCallback,
                                                     std::function<void()> OnResume,
                                                     std::function<void(bool)> onResult = nullptr);
    void ShowMessageNoInternetConnection(bool isHidePanelOnConnection, std::function<void()> onResume);

    virtual Engine::Routine RunVpnCheckRoutine(std::function<void(bool)> onComplete);
    virtual Engine::Routine RunVpnCheckOnResume(std::function<void(bool)> onComplete);
    // callback(sanity-check result, VPN detected on the device, check error)
    virtual Engine::Routine CheckVpnRoutine(std::function<void(bool, bool, bool)> callback);

    void ShowMessageError();
    void ShowVPNMessage();
    void ShowMessageUserNotValid();
    Engine::Routine DelayedShowMessageUserNotValid(float delay);
    void Show(const PopupToShowData& data);
    std::string GetMailtoLink();
    std::string GetMail();
    void QuitApp();

    void DeclareFields(Engine::FieldRegistry& fields) override;

private:
    std::string _heldByDependencies;
    // The SDK root's component, which runs the service's routines; null without a root.
    static Engine::Behaviour* Runner();
    Engine::Routine InitializeRoutine();
    Engine::Routine CheckInternetConnectionRoutine();
    Engine::Routine CheckInternetConnectionWithCallbackRoutine(bool isHidePanelOnConnection,
                                                               std::function<void(bool)> connectionCallback,
                                                               std::function<void()> OnResume,
                                                               std::function<void(bool)> onResult);
};

} // namespace TessorinSDK
