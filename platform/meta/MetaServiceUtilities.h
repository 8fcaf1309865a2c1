#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/ScriptableObject.h"

namespace TessorinSDK {

// Which links the SDK hands to the device: "scheme://host" targets, compared without case.
class CompanionLinkSettings : public Engine::ScriptableObject {
public:
    // The companion app's store page and the platform's cash-out links: the app's own scheme and
    // its web host over https. Links the server sends to any other target are refused.
    std::vector<std::string> allowedLinkTargets = {"market://details", "tn://cashout",
                                                   "https://cashout.tessorin.com"};

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("allowedLinkTargets", allowedLinkTargets);
    }
};

// Opens the platform's companion app, its store page and cash-out deep links through the
// Android runtime.
class MetaServiceUtilities {
public:
    static constexpr const char* TN_ANDROID_APP_PACKAGE_NAME = "com.tessorin.app";

    // The companion app, else its store page; failures are logged.
    static void TryOpenTNApp();
    // The link, else the companion app.
    static void TryOpenDeepLink(const std::string& link);

    // Whether the link's scheme and host are an allowed target.
    static bool IsLinkAllowed(const std::string& link);
    // The settings in use: the defaults until set, and again with each new Application.
    static const CompanionLinkSettings& Settings();
    static void SetSettings(std::shared_ptr<CompanionLinkSettings> settings);

private:
    // Starts a view intent of an allowed link; false (logged) when it is refused.
    static bool StartView(const std::string& link, std::string& error);
};

} // namespace TessorinSDK
