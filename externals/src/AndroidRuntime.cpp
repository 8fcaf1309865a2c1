#include "Externals/AndroidRuntime.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/DeviceInfo.h"
#include "Externals/DeviceProfile.h"
#include "Externals/AppInfo.h"
#include "Externals/AdNetworkSettings.h"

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
    if (!_startFailure.empty()) {
        error = _startFailure;
        return false;
    }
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
    ++_staticFieldReads;
    if (className != kBuildVersionClass) {
        error = "java.lang.ClassNotFoundException: " + className;
        return false;
    }
    if (field != kSdkIntField) {
        error = "java.lang.NoSuchFieldError: no \"I\" field \"" + field + "\" in class \"" + className + "\"";
        return false;
    }
    const std::optional<int> level = DeviceInfo::Current().apiLevel;
    if (!level) {
        error = "java.lang.UnsatisfiedLinkError: no Android runtime on this host";
        return false;
    }
    value = *level;
    return true;
}

std::optional<AndroidPackageInfo> IAndroidRuntime::GetPackageInfo(const std::string& package, int,
                                                                  std::string& error) {
    error = "NameNotFoundException: " + package;
    return std::nullopt;
}

std::optional<AndroidPackageInfo> LocalAndroidRuntime::GetPackageInfo(const std::string& package, int,
                                                                      std::string& error) {
    std::optional<AndroidPackageInfo> own =
        _ownPackageSet ? _ownPackage : AndroidPackageInfo{AppInfo::Identifier(), 1, AppInfo::Version()};
    if (own && own->packageName == package) return own;
    error = "NameNotFoundException: " + package;
    return std::nullopt;
}

std::optional<AndroidClass> LocalAndroidRuntime::FindClass(const std::string& name) {
    if (name != kAudienceNetworkSettingsClass) return std::nullopt;
    return AndroidClass{name};
}

bool LocalAndroidRuntime::CallStatic(const AndroidClass& type, const std::string& method,
                                     const std::vector<AndroidArgument>& arguments, std::string& error) {
    auto isArray = [&](size_t i) { return std::holds_alternative<std::vector<std::string>>(arguments[i]); };
    auto isInt = [&](size_t i) { return std::holds_alternative<int>(arguments[i]); };
    if (type.name == kAudienceNetworkSettingsClass && method == "setDataProcessingOptions") {
        if (arguments.size() == 1 && isArray(0)) {
            AudienceNetworkSettings::SetDataProcessingOptions(std::get<0>(arguments[0]));
            _staticCalls.push_back(type.name + "." + method);
            return true;
        }
        if (arguments.size() == 3 && isArray(0) && isInt(1) && isInt(2)) {
            AudienceNetworkSettings::SetDataProcessingOptions(
                std::get<0>(arguments[0]), std::get<1>(arguments[1]), std::get<1>(arguments[2]));
            _staticCalls.push_back(type.name + "." + method);
            return true;
        }
    }
    error = "java.lang.NoSuchMethodError: no static method \"" + method + "\" of " +
            std::to_string(arguments.size()) + " arguments in class " + type.name;
    return false;
}

IAndroidRuntime& AndroidRuntime::Current() {
    auto& slot = Slot();
    if (!slot) {
        auto local = std::make_shared<LocalAndroidRuntime>();
        // The device's other apps, as the profile lists them.
        if (auto android = DeviceProfile::Section("android"); android && android->is_object()) {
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
    Slot() = std::move(runtime);
}

LocalAndroidRuntime* AndroidRuntime::Local() {
    return dynamic_cast<LocalAndroidRuntime*>(&Current());
}

} // namespace Externals
