/*
 * Opens links and the companion app on Android, with a fallback at each stage. TryOpenDeepLink
 * tries the link and then the app; TryOpenTNApp tries the app's launch intent and, when there is
 * none, the store page. Links, the store page included, go through StartView, which checks scheme
 * and host against the shared settings, while the launch intent does not need that check.
 */
#include "meta/MetaServiceUtilities.h"

#include <algorithm>
#include <cctype>

#include "Engine/Application.h"
#include "Externals/AndroidRuntime.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

// The initializer of the second static runs once, so the reset is registered a single time, on
// first use. Without the reset, settings from one Application would carry over into the next.
std::shared_ptr<CompanionLinkSettings>& SettingsSlot() {
    static std::shared_ptr<CompanionLinkSettings> settings;
    static const bool registered = (Engine::RegisterStaticReset([] { settings.reset(); }), true);
    (void)registered;
    return settings;
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can give for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "scheme://host" of a link, lower case; empty when the link has no scheme.
std::string TargetOf(const std::string& link) {
    const auto colon = link.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    const std::string scheme = link.substr(0, colon);
    std::string host;
    if (link.compare(colon + 1, 2, "//") == 0) {
        const size_t start = colon + 3;
        const size_t end = link.find_first_of("/?#", start);
        std::string authority =
            link.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // User information goes first because it may contain a colon itself: "a:b@Host:443"
        // becomes "Host:443" and then "Host". Cutting at the first colon beforehand would leave
        // "a".
        if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
        if (const auto port = authority.find(':'); port != std::string::npos) authority.erase(port);
        host = authority;
    }
    return Lower(scheme) + "://" + Lower(host);
}

} // namespace

const CompanionLinkSettings& MetaServiceUtilities::Settings() {
    static const CompanionLinkSettings defaults;
    const auto& settings = SettingsSlot();
    return settings ? *settings : defaults;
}

void MetaServiceUtilities::SetSettings(std::shared_ptr<CompanionLinkSettings> settings) {
    SettingsSlot() = std::move(settings);
}

// The whole target must be equal, so a subdomain of an allowed host does not match; port, path and
// query play no part.
bool MetaServiceUtilities::IsLinkAllowed(const std::string& link) {
    const std::string target = TargetOf(link);
    if (target.empty()) return false;
    const auto& allowed = Settings().allowedLinkTargets;
    return std::any_of(allowed.begin(), allowed.end(),
                       [&](const std::string& entry) { return Lower(entry) == target; });
}

bool MetaServiceUtilities::StartView(const std::string& link, std::string& error) {
    if (!IsLinkAllowed(link)) {
        // The query may carry the player's identifiers: only the target is logged.
        const std::string target = TargetOf(link);
        error = "link target not allowed: " + (target.empty() ? std::string("(none)") : target);
        TessorinMeta::Log("MetaServiceUtilities: Refused to open " + (target.empty() ? "a link" : target) +
                              ", not an allowed link target",
                          "warning");
        return false;
    }
    return Externals::AndroidRuntime::Current().StartActivity(
        {Externals::AndroidIntent::kActionView, link, ""}, error);
}

void MetaServiceUtilities::TryOpenTNApp() {
    auto& runtime = Externals::AndroidRuntime::Current();
    std::string error;
    // An installed app ends the attempt here even if its start fails; the store page is for a
    // device that gives no launch intent.
    if (auto launch = runtime.GetLaunchIntentForPackage(TN_ANDROID_APP_PACKAGE_NAME)) {
        if (!runtime.StartActivity(*launch, error))
            TessorinMeta::Log("Failed to open TN app: " + error, "error");
        return;
    }
    TessorinMeta::Log("Failed to get launch intent for TN app", "error");
    const std::string storePage = std::string("market://details?id=") + TN_ANDROID_APP_PACKAGE_NAME;
    if (!StartView(storePage, error)) TessorinMeta::Log("Failed to open TN app: " + error, "error");
}

void MetaServiceUtilities::TryOpenDeepLink(const std::string& link) {
    if (link.empty()) {
        TessorinMeta::Log("MetaServiceUtilities: Deep link is null or empty", "warning");
        TryOpenTNApp();
        return;
    }
    std::string error;
    if (StartView(link, error)) return;
    // Reached both for a refused link and for one the runtime could not start.
    TessorinMeta::Log("Failed to open deep link: " + error, "error");
    TryOpenTNApp();
}

} // namespace TessorinSDK
