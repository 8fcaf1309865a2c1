/*
 * Works out whether this install counts as a debug user and reports the answer through
 * onDevelopmentModeDetected. The checker reports once when enabled and again when the SDK raises
 * OnInitialized, both through ValidateState. The answer comes from a remote list of identifiers
 * first and a remote switch second. DevModeToggle stands apart from this and sets its target's
 * active state once, in Start.
 */
#include "kit/cheats/DevelopmentMode.h"

#include <string>
#include <vector>

#include "Engine/GameObject.h"
#include "api/UserService.h"
#include "core/root/TessorinMeta.h"

namespace FelsorSDK::Cheats {

namespace {

// Split at every comma, blanks and empty parts kept.
std::vector<std::string> SplitIds(const std::string& text) {
    // "a,,b" gives "a", "" and "b", and "a, b" gives "a" and " b". Listed compares exactly, so an
    // id written after a blank does not match.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

bool Listed(const std::string& id, const std::vector<std::string>& ids) {
    // SplitIds keeps empty parts, so without this test an identifier the device does not supply
    // would match a list such as "a,,b".
    if (id.empty()) return false;
    for (const auto& listed : ids)
        if (listed == id) return true;
    return false;
}

} // namespace

bool DevelopmentModeChecker::IsAllowedForDebugUser() {
    using TessorinSDK::TessorinMeta;
    // Until the SDK is ready the answer is no, whatever the remote values will say later.
    if (!TessorinMeta::IsInitialized()) return false;
    auto* user = TessorinMeta::GetServiceStatic<TessorinSDK::UserService>();
    if (!user) return false;
    const auto ids = SplitIds(TessorinMeta::GetRemoteValue<std::string>("debug_enabled_user_ids", ""));
    if (Listed(user->IDFA(), ids) || Listed(user->Idfv(), ids) || Listed(user->UserId().value_or(""), ids))
        return true;
    return TessorinMeta::GetRemoteValue<bool>("debug_enabled", false);
}

void DevelopmentModeChecker::ValidateState() {
    onDevelopmentModeDetected.Invoke(IsAllowedForDebugUser());
}

// The success flag is not needed: IsAllowedForDebugUser asks the SDK itself whether it is
// initialized.
void DevelopmentModeChecker::OnSdkInitialized(bool) {
    ValidateState();
}

void DevelopmentModeChecker::OnEnable() {
    // Reported at once because the SDK may have finished before this component was enabled. If it
    // has not, listeners hear false now and are told again later.
    ValidateState();
    TessorinSDK::TessorinMeta::OnInitialized += {this, &DevelopmentModeChecker::OnSdkInitialized};
}

void DevelopmentModeChecker::OnDisable() {
    TessorinSDK::TessorinMeta::OnInitialized -= {this, &DevelopmentModeChecker::OnSdkInitialized};
}

void DevModeToggle::Start() {
    if (Engine::GameObject* target = targetObject.Get()) target->SetActive(!enableInDevMode);
}

} // namespace FelsorSDK::Cheats
