/*
 * Stands in for the Android calls the game makes: launching another app, opening a link and
 * reading a static field. AndroidRuntime holds one replaceable runtime and builds a local one from
 * the device profile when none is set. The local one checks each request against its installed
 * packages and link schemes, and reports failure through a false result and an error text.
 */
#include "Externals/AndroidRuntime.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/DeviceInfo.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

namespace {

std::shared_ptr<IAndroidRuntime>& Slot() {
    static std::shared_ptr<IAndroidRuntime> current;
    static const bool registered = (Engine::RegisterStaticReset([] { current.reset(); }), true);
    (void)registered;
    return current;
}

std::string SchemeOf(const std::string& uri) {
    const auto colon = uri.find(':');
    return colon == std::string::npos ? std::string() : uri.substr(0, colon);
}

} // namespace

std::optional<AndroidIntent> LocalAndroidRuntime::GetLaunchIntentForPackage(const std::string& package) {
    if (!IsInstalled(package)) return std::nullopt;
    return AndroidIntent{AndroidIntent::kActionMain, "", package};
}

bool LocalAndroidRuntime::StartActivity(const AndroidIntent& intent, std::string& error) {
    // A scripted failure wins over all other checks, and the intent is not recorded as started.
    if (!_startFailure.empty()) {
        error = _startFailure;
        return false;
    }
    // A launch is judged by its package and a view by its scheme, so the package of a view intent
    // plays no part.
    const bool launch = intent.action == AndroidIntent::kActionMain && IsInstalled(intent.package);
    const bool view =
        intent.action == AndroidIntent::kActionView && _viewSchemes.count(SchemeOf(intent.uri)) > 0;
    if (!launch && !view) {
        error = "No Activity found to handle Intent { act=" + intent.action +
                (intent.uri.empty() ? "" : " dat=" + intent.uri) + " }";
        return false;
    }
    _started.push_back(intent);
    // A link's query may carry the player's identifiers: the log gets the address only.
    Engine::Debug::Log("[AndroidRuntime] start " + intent.action + " " +
                       (launch ? intent.package : intent.uri.substr(0, intent.uri.find('?'))));
    return true;
}

bool LocalAndroidRuntime::GetStaticIntField(const std::string& className, const std::string& field,
                                            int& value, std::string& error) {
    // Counts failed reads as well as successful ones.
    ++_staticFieldReads;
    if (className != kBuildVersionClass) {
        error = "java.lang.ClassNotFoundException: " + className;
        return false;
    }
    if (field != kSdkIntField) {
        error = "java.lang.NoSuchFieldError: no \"I\" field \"" + field + "\" in class \"" + className + "\"";
        return false;
    }
    // Checked after the class and field names, so a wrong name gets its own error even on a host
    // without an API level. On failure `value` is left untouched.
    const std::optional<int> level = DeviceInfo::Current().apiLevel;
    if (!level) {
        error = "java.lang.UnsatisfiedLinkError: no Android runtime on this host";
        return false;
    }
    value = *level;
    return true;
}

// The reference stays good only while the slot or another owner keeps that runtime, so don't hold
// it across SetCurrent or a static reset.
IAndroidRuntime& AndroidRuntime::Current() {
    auto& slot = Slot();
    if (!slot) {
        auto local = std::make_shared<LocalAndroidRuntime>();
        // The device's other apps, as the profile lists them.
        if (auto android = DeviceProfile::Section("android"); android && android->is_object()) {
            // A missing or non-array list installs nothing, and entries that are not strings are
            // skipped.
            if (auto packages = android->find("installedPackages");
                packages != android->end() && packages->is_array())
                for (const auto& package : *packages)
                    if (package.is_string()) local->Install(package.get<std::string>());
        }
        slot = std::move(local);
    }
    return *slot;
}

void AndroidRuntime::SetCurrent(std::shared_ptr<IAndroidRuntime> runtime) {
    // Setting null empties the slot, so the next Current builds a new local runtime and reads the
    // profile again.
    Slot() = std::move(runtime);
}

LocalAndroidRuntime* AndroidRuntime::Local() {
    // Null when the runtime that was set is not a local one; with an empty slot this call creates
    // the local one.
    return dynamic_cast<LocalAndroidRuntime*>(&Current());
}

} // namespace Externals
