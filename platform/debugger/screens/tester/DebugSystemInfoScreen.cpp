/*
 * Shows a tester what the app is running on, which SDK parts are present and in what version, and
 * what is known about the user. The sections are built once in a fixed order, using two hand-kept
 * class lists to find services and meta components. Missing services or components are left out
 * rather than shown blank. The HT value alone carries a reload function, so it can change after
 * drawing.
 */
#include "debugger/screens/tester/DebugSystemInfoScreen.h"

#include <fstream>
#include <functional>
#include <thread>

#include <unistd.h>

#include "Engine/TypeName.h"
#include "Externals/AppInfo.h"
#include "Externals/DeviceInfo.h"
#include "ads/AdService.h"
#include "ads/AppOpenAds.h"
#include "ads/AudioAds.h"
#include "ads/LiveRamp.h"
#include "ads/PublisherSignals.h"
#include "api/APIService.h"
#include "api/ScoreStatSender.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"
#include "core/hosted/FacebookInit.h"
#include "core/hosted/FirebaseInstallations.h"
#include "core/hosted/FirebaseMessaging.h"
#include "core/rateus/RateUs.h"
#include "core/root/TessorinMeta.h"
#include "core/vibration/SFXEvent.h"
#include "core/vibration/VibrationEvent.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/screens/DebugScreenExtensions.h"
#include "meta/FraudDetector.h"
#include "meta/GyroHeartbeat.h"
#include "meta/MetaService.h"
#include "meta/RewardBonus.h"

namespace TessorinSDK::Debugger {

namespace {

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// The SDK's concrete service classes, by simple class name: a static link keeps only what is named.
std::vector<std::string> ServiceClassNames() {
    // A new service must be added here to appear on the screen. The order here is the order of the
    // labels.
    return {Engine::SimpleTypeNameOf<APIService>(), Engine::SimpleTypeNameOf<UserService>(),
            Engine::SimpleTypeNameOf<MetaService>(), Engine::SimpleTypeNameOf<AdService>()};
}

// The SDK's concrete meta-component configuration classes: each looks up its configuration.
using ComponentLookup = std::function<TNMetaComponentScriptableObject*(TessorinMeta*)>;
// Wraps a typed GetMetaComponent call so that differently typed lookups fit in one list. T must
// derive from TNMetaComponentScriptableObject, or the pointer conversion does not compile.
template <class T> ComponentLookup Lookup() {
    return [](TessorinMeta* root) -> TNMetaComponentScriptableObject* { return root->GetMetaComponent<T>(); };
}
// Labels follow this order, and a component class not named here gets no label even if it is
// configured.
std::vector<ComponentLookup> ComponentClasses() {
    return {Lookup<ScoreStatSender>(),
            Lookup<RewardBonus>(),
            Lookup<GyroHeartbeat>(),
            Lookup<FraudDetector>(),
            Lookup<SFXEvent>(),
            Lookup<VibrationEvent>(),
            Lookup<FirebaseInstallations>(),
            Lookup<FacebookInit>(),
            Lookup<FirebaseMessaging>(),
            Lookup<RateUs>(),
            Lookup<AudioAds>(),
            Lookup<AppOpenAds>(),
            Lookup<LiveRamp>(),
            Lookup<Inmobi>()};
}

// Takes the first line that starts with "model name" and returns what follows the colon and its
// spaces, so "model name : Foo CPU" gives "Foo CPU". If the file cannot be opened, or has no such
// line, the loop ends and the result is "Unknown".
std::string ProcessorType() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    return "Unknown";
}

long long MemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    // The cast comes before the multiplication, so the product is computed in long long even where
    // long has 32 bits. For example, 2097152 pages of 4096 bytes give 8192. sysconf reports
    // failure as -1, which ends up as 0 here.
    return pages > 0 && size > 0 ? static_cast<long long>(pages) * size / (1024 * 1024) : 0;
}

UserService* FindUserService() {
    return TessorinMeta::GetServiceStatic<UserService>();
}

} // namespace

// User info comes last: it may stop the drawing when there is no user service, and by then the
// other sections are in place.
void DebugSystemInfoScreen::DrawScreen() {
    DrawSystemInfo();
    DrawSDKVersions();
    DrawUserInfo();
}

void DebugSystemInfoScreen::DrawSystemInfo() {
    const Externals::DeviceInfo::Facts facts = Externals::DeviceInfo::Current();
    // Having an API level is the sole test for a phone; it decides both the device type and the
    // platform row below. Without one, the platform is the operating system family.
    const bool phone = facts.apiLevel.has_value();
    // The values are owned strings, so temporaries such as the processor name live as long as the
    // array. The processor count may read 0, which hardware_concurrency returns when it cannot
    // tell.
    const std::pair<const char*, std::string> rows[] = {
        {"Device Name", facts.deviceName},
        {"Device Model", facts.deviceModel},
        {"Device Type", phone ? "Handheld" : "Desktop"},
        {"Platform", phone ? "Android" : facts.operatingSystemFamily},
        {"Processor Type", ProcessorType()},
        {"Processor Count", std::to_string(std::thread::hardware_concurrency())},
        {"Memory Size", std::to_string(MemoryMegabytes())},
        {"Graphics Device Name", facts.graphicsDeviceName},
        // The engine's own rasterizer is the graphics interface in every build.
        {"Graphics Device Type", "Software"},
    };
    // The labels are created first and collected, then handed over together to be placed in the
    // "System" area.
    std::vector<Widget*> labels;
    for (const auto& [title, value] : rows)
        labels.push_back(DebugScreenExtensions::AddLabel(this, title, value));
    InsertInHideableArea("System", labels);
}

void DebugSystemInfoScreen::DrawSDKVersions() {
    TessorinMeta* root = TessorinMeta::Instance();
    // Without a root or its settings the SDK version is an empty string, while the engine and app
    // versions do not depend on either.
    const TessorinMetaSetting* setting = root ? root->tessorinMetaSetting() : nullptr;
    OpenHideableArea("SDK");
    DebugScreenExtensions::AddLabel(this, "Engine Version", kEngineVersion);
    DebugScreenExtensions::AddLabel(this, "App Version", Externals::AppInfo::Version());
    DebugScreenExtensions::AddLabel(this, "SDK Version", setting ? setting->VERSION : "");
    // Closed before the next two areas, which receive ready-made label lists instead of being
    // drawn between an open and a close.
    CloseHideableArea();
    InsertInHideableArea("Services", GetServicesVersions());
    InsertInHideableArea("Components", GetComponentsVersions());
}

// Looks services up by class name, but labels them with the name and version they report
// themselves.
std::vector<Widget*> DebugSystemInfoScreen::GetServicesVersions() {
    std::vector<Widget*> labels;
    for (const std::string& name : ServiceClassNames()) {
        DebuggerUtilities::Log("Getting service version for " + name);
        // Read on each pass. With no root, every name in the list takes the null path and logs its
        // own warning.
        TessorinMeta* root = TessorinMeta::Instance();
        TNService* service = root ? root->GetService(name, true) : nullptr;
        if (!service) {
            DebuggerUtilities::Log("Service " + name + " is null", DebuggerUtilities::LogType::Warning);
            // A missing service costs just its own row; the remaining names are still tried.
            continue;
        }
        labels.push_back(
            DebugScreenExtensions::AddLabel(this, service->serviceName, service->serviceVersion));
    }
    return labels;
}

std::vector<Widget*> DebugSystemInfoScreen::GetComponentsVersions() {
    std::vector<Widget*> labels;
    TessorinMeta* root = TessorinMeta::Instance();
    // With no root the list is empty and nothing is logged, unlike the services above.
    if (!root) return labels;
    // A lookup that returns null adds no label, so the number of rows depends on which components
    // are configured.
    for (const auto& lookup : ComponentClasses())
        if (TNMetaComponentScriptableObject* config = lookup(root))
            labels.push_back(
                DebugScreenExtensions::AddLabel(this, config->componentName, config->componentVersion));
    return labels;
}

void DebugSystemInfoScreen::DrawUserInfo() {
    OpenHideableArea("User Info");
    UserService* user = FindUserService();
    if (!user) {
        // Drawn again from scratch on the next show.
        CloseHideableArea();
        // Reached after the area is closed, so the early exit does not leave it open. Without this
        // early return the rows below would use a null user.
        StopDrawing();
        return;
    }
    // UserId is optional; while it has no value the row stays, with empty text.
    DebugScreenExtensions::AddLabelWithCopyButton(this, "User ID", user->UserId().value_or(""));
    DebugScreenExtensions::AddLabelWithCopyButton(this, "IDFA", user->IDFA());
    DebugScreenExtensions::AddLabelWithCopyButton(this, "IDFV", user->Idfv());
    DebugScreenExtensions::AddLabel(this, "Is Ads Allowed By Userid", Bool(user->IsAdsAllowedByUserid()));
    DebugScreenExtensions::AddLabel(this, "Is Has Any Valid ID", Bool(user->IsHasAnyValidId()));
    DebugScreenExtensions::AddLabel(this, "Is CPPA Opted Out", Bool(user->IsCPPAOptedOut()));
    // The consent rows appear only if the controller exists at drawing time.
    if (UserCentricsController* consent = user->UserCentrics()) {
        DebugScreenExtensions::AddLabel(this, "Is GDPR Region", Bool(consent->IsGdprRegion));
        DebugScreenExtensions::AddLabel(this, "Is CCPA Region", Bool(consent->IsCcpaRegion));
        DebugScreenExtensions::AddLabel(this, "Is Accept All", Bool(consent->IsAcceptAll()));
        DebugScreenExtensions::AddLabel(this, "Is Updated", Bool(consent->IsUpdated()));
        DebugScreenExtensions::AddLabel(this, "Is Loaded", Bool(consent->IsLoaded()));
    }
    // The same function supplies the first text and the later reloads. It is static, so the
    // callback holds no pointer to this screen.
    DebugScreenExtensions::AddLabel(this, "Is HT User", GetIsHTValue(), [] { return GetIsHTValue(); });
    CloseHideableArea();
}

// The override wins over the real user: forced on, the text is "[OVERRIDDEN] True". Without an
// override it is plain "True" or "False", and a missing user service counts as "False".
std::string DebugSystemInfoScreen::GetIsHTValue() {
    if (DebuggerUtilities::IsHTOverrideEnabled())
        return std::string(kOverriddenMark) + Bool(DebuggerUtilities::GetHTOverrideValue());
    UserService* user = FindUserService();
    return Bool(user && user->IsHT());
}

} // namespace TessorinSDK::Debugger
